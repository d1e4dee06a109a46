// Running the caller's message loop while the engine waits (a send that
// would block, a data connection being set up).
#pragma once

namespace ftpd {

// Takes and dispatches every waiting message of the thread's queue.
void PumpMessages();
// Waits until a message arrives or about ms milliseconds pass, without
// spinning; the caller checks its condition again afterwards.
void WaitBriefly(unsigned ms);
// Whole seconds of the session clock, for the engine's 40-second limits.
long NowSeconds();

}  // namespace ftpd

// Blocking calls: a call on a blocking socket waits in the task's wait (which
// lets the session run) and runs the blocking hook between waits, until the
// socket is ready, the call is cancelled (WSAEINTR) or its time is up.
#pragma once

#include <functional>

#include "winsock/state.h"

namespace win16::winsock {

// Runs attempt() until it returns anything but -WSAEWOULDBLOCK, waiting for
// events on socket s between attempts. Returns attempt()'s result, or
// -WSAEINTR when the call was cancelled, -WSAEINPROGRESS when another
// blocking call of the task runs, -WSAENOTSOCK when s was closed meanwhile.
int BlockingCall(SOCKET s, short events, const std::function<int()>& attempt);

// The pieces for select(): begin, wait once (the hook, then a wait of at
// most timeout_ms session milliseconds, -1 = no limit; false when
// cancelled), end.
bool BeginBlocking();
bool WaitOnce(pollfd* fds, int count, long timeout_ms);
void EndBlocking();

}  // namespace win16::winsock

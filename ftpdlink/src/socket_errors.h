// Reporting failed Windows Sockets calls: on the server's screen for the
// engine's own set-up, in the session's log for what a client caused.
#pragma once

namespace ftpd {

// Message box "Error at: %s,  Code: %d" (caption "FTPDLINK.DLL", stop icon).
void ShowSocketError(const char* call_name);
// The same text as a log notice to the slot's application window.
void LogSocketError(int slot, const char* call_name);

}  // namespace ftpd

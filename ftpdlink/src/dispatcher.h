// The dispatcher: one command line to its handler, and its log notice.
#pragma once

namespace ftpd {

// Logs the line (a PASS line as "PASS" alone), splits it, finds its command
// and calls the handler; unknown commands, empty lines and malformed PORT
// commands get 500. The line holds no LF.
void DispatchLine(int slot, const char* line);

}  // namespace ftpd

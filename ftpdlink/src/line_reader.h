// The command reader: bytes from a session's control connection become
// command lines, each handed to the dispatcher.
#pragma once

namespace ftpd {

// Run for each FD_READ of a connected slot's control socket (its notices
// switched off meanwhile). Every complete line (ended by CR LF) held is
// dispatched in turn; a line too long for the command buffer is refused
// and skipped up to its end.
void RunCommandReader(int slot);

}  // namespace ftpd

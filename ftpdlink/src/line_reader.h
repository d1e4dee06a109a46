// The command reader: bytes from a session's control connection become
// command lines, each handed to the dispatcher.
#pragma once

namespace ftpd {

// Run for each FD_READ of a connected slot's control socket (its notices
// switched off meanwhile). Every complete line held (ended by LF, with or
// without a CR before it) is dispatched in turn; a line too long for the
// command buffer is refused and skipped up to its end.
void RunCommandReader(int slot);

}  // namespace ftpd

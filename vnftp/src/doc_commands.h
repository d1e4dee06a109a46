// The session document's connection commands: the connect dialog of a new
// session, connecting, disconnecting, cancelling and the remote refresh.
// The other document commands (options, deletes, renames, list styles,
// the drive combo, the command line, the drop steps) come later.
#pragma once

#include "windows.h"

// Starts the connection to host: the new session state (2 when started,
// 0 when not).
int Connect(LPCSTR host);
// FTPPWD, then the remote listing of that directory.
void RefreshRemote(LPCSTR path);

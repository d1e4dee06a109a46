// Clients coming and going: accepting a client into the first reserved
// slot with its greeting, and the control connection's notices.
#pragma once

#include "windows.h"

namespace ftpd {

// WM_USER+1 on the listener window.
LRESULT AcceptClient();
// WM_USER+2 on a slot's hidden window.
LRESULT ControlEvent(int slot, WPARAM socket, LPARAM event);
// The client's control connection has ended: the slot is reserved again
// for the same window, which is told with FTPD_CMD_QUIT.
LRESULT EndConnection(int slot);

}  // namespace ftpd

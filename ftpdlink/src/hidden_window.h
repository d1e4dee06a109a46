// The hidden windows that receive the Windows Sockets notices: one for the
// listener, one per accepted connection (its extra word holds the slot).
#pragma once

#include "windows.h"

namespace ftpd {

// Registers the class on first use and creates one hidden window; 0 when
// registering or creating fails.
HWND CreateHiddenWindow();

}  // namespace ftpd

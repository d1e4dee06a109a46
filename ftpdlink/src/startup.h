// The library's entry and exit procedures.
#pragma once

#include "windows.h"

namespace ftpd {

BOOL LibMain(HINSTANCE instance, WORD data_segment, WORD heap_size, LPSTR command_line);
// WEP: closes the listener and balances the start-ups not yet cleaned up.
int Wep(int exit_type);

}  // namespace ftpd

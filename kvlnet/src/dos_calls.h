// The network driver's DOS calls: recording and removing redirections
// through the DOS redirector interface (INT 21h function 5Fh), walking the
// redirection list, opening printer devices through DOS, and the one table
// that turns DOS errors into WN codes.
#pragma once

#include "kvlnet/redirection_markers.h"
#include "win/types.h"
#include "wn_codes.h"

constexpr int kDosLocalNameSize = 16;     // a local name: at most 15 characters
constexpr int kDosNetworkNameSize = 128;  // a network name, or a path, NUL, password, NUL

// No carry: WN_SUCCESS; carry: the extended error (INT 21h AH=59h) mapped.
WORD MapDosError(BOOL carry);
// The WN code of a DOS extended error code (its low byte counts).
WORD WnCodeOfDosError(WORD dos_error);

// "LPT" and a digit 1 to 4, optionally followed by one ':' (upper case).
bool IsPrinterPortName(LPCSTR name);

// INT 21h AX=5F03h: BL = 3 (printer) for a printer port name, else 4 (disk);
// CX = marker; DS:SI = local name; ES:DI = the connect buffer (network path,
// NUL, password, NUL; at most 128 bytes).
WORD RedirectDevice(LPCSTR local_name, LPCSTR connect_buffer, WORD marker);
// INT 21h AX=5F04h with DS:SI = local name.
WORD CancelRedirection(LPCSTR local_name);
// INT 21h AX=5F02h, BX = index: the entry's local name (16 bytes) and
// network name (128 bytes). FALSE (carry) ends the list.
BOOL GetDosRedirection(WORD index, LPSTR local_name, LPSTR network_name);

// INT 21h AH=3Ch on a device name (CX = 1), then raw mode by IOCTL 4400h and
// 4401h. Returns the handle, or the negated WN code.
int OpenRawDevice(LPCSTR name);
// INT 21h AH=3Eh.
WORD CloseDosHandle(int handle);

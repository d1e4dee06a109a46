// The driver's own dotted-address parser, with the grammar of the Berkeley
// inet_addr: one to four parts separated by '.', each decimal, octal after a
// leading 0 or hexadecimal after a leading 0x or 0X; a (32 bits), a.b (b in
// the low 24 bits), a.b.c (c in the low 16 bits) or a.b.c.d. The text ends
// at NUL, blank, tab, CR or LF.
#pragma once

#include "win/types.h"

constexpr DWORD kNoAddress = 0xFFFFFFFF;  // INADDR_NONE

// The address in network byte order, or kNoAddress for anything else
// (another character, an empty part, a part out of its range, five parts).
DWORD ParseDottedAddress(LPCSTR text);

// The values that the network driver passes in CX with INT 21h AX=5F03h so
// that the right redirector claims the redirection: the LPR redirector
// device takes only the LPR marker, the NFS client device the NFS marker.
#pragma once

#include "win/types.h"

constexpr WORD kLprRedirectionMarker = 0x4C50;
constexpr WORD kNfsRedirectionMarker = 0x4E46;

// Device type codes of the DOS redirection list.
constexpr BYTE kRedirectPrinter = 3;
constexpr BYTE kRedirectDisk = 4;

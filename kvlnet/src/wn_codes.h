// The result codes of the Windows network driver interface that the driver
// returns, and its own codes.
#pragma once

#include "win/wnet.h"

// The driver's own: "Network request not accepted.\nCheck server setup."
#define WN_REQUEST_NOT_ACCEPTED 0x0047
// The driver's own: "Sorry: No response from server received."
#define WN_NO_RESPONSE 0x000E
// The driver's own: the NFS client device is not loaded.
#define WN_DEVICE_NOT_PRESENT 0x000F

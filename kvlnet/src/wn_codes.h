// The result codes of the Windows network driver interface that the driver
// returns, and its own code for a request that the server did not accept.
#pragma once

#include "win/wnet.h"

// The driver's own: "Network request not accepted.\nCheck server setup."
#define WN_REQUEST_NOT_ACCEPTED 0x0047
// The driver's own: "Sorry: No response from server received."
#define WN_NO_RESPONSE 0x000E

// The result codes of the Windows network driver interface that the driver
// returns, and its own code for a request that the server did not accept.
#pragma once

#include "win/types.h"

#define WN_SUCCESS 0x0000
#define WN_NOT_SUPPORTED 0x0001
#define WN_NET_ERROR 0x0002
#define WN_MORE_DATA 0x0003
#define WN_BAD_POINTER 0x0004
#define WN_BAD_VALUE 0x0005
#define WN_BAD_PASSWORD 0x0006
#define WN_ACCESS_DENIED 0x0007
#define WN_FUNCTION_BUSY 0x0008
#define WN_WINDOWS_ERROR 0x0009
#define WN_BAD_USER 0x000A
#define WN_OUT_OF_MEMORY 0x000B
#define WN_CANCELLED 0x000C
#define WN_CONTINUE 0x000D
#define WN_NOT_CONNECTED 0x0030
#define WN_OPEN_FILES 0x0031
#define WN_BAD_NETNAME 0x0032
#define WN_BAD_LOCALNAME 0x0033
#define WN_ALREADY_CONNECTED 0x0034
#define WN_DEVICE_ERROR 0x0035
#define WN_CONNECTION_CLOSED 0x0036
#define WN_BAD_JOBID 0x0040
#define WN_JOB_NOT_FOUND 0x0041
#define WN_JOB_NOT_HELD 0x0042
#define WN_BAD_QUEUE 0x0043
#define WN_BAD_FILE_HANDLE 0x0044
#define WN_CANT_SET_COPIES 0x0045
#define WN_ALREADY_LOCKED 0x0046
// The driver's own: "Network request not accepted.\nCheck server setup."
#define WN_REQUEST_NOT_ACCEPTED 0x0047

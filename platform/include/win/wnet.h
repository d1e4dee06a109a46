// The network calls of USER: they reach the loaded network driver (SYSTEM.INI
// [boot] network.drv) through its exports by ordinal, as Windows 3.1 does.
// Without a network driver they answer WN_NOT_SUPPORTED.
#pragma once

#include "win/types.h"

// ---- Result codes of the network driver interface -------------------------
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

// ---- Capability indexes of WNetGetCaps ------------------------------------
#define WNNC_SPEC_VERSION 0x0001
#define WNNC_NET_TYPE 0x0002
#define WNNC_DRIVER_VERSION 0x0003
#define WNNC_USER 0x0004
#define WNNC_CONNECTIONS 0x0006
#define WNNC_PRINTING 0x0007
#define WNNC_DIALOG 0x0008
#define WNNC_ADMIN 0x0009
#define WNNC_ERROR 0x000A

// The spooler's notice to a window that watches a print queue.
#define SP_QUEUECHANGED 0x0500

// ---- The driver's ordinals that USER forwards to --------------------------
#define WNET_ORDINAL_GETCONNECTION 12
#define WNET_ORDINAL_GETCAPS 13
#define WNET_ORDINAL_GETUSER 16
#define WNET_ORDINAL_ADDCONNECTION 17
#define WNET_ORDINAL_CANCELCONNECTION 18

UINT WNetGetConnection(LPSTR lpLocalName, LPSTR lpRemoteName, UINT* cbRemoteName);
UINT WNetAddConnection(LPSTR lpNetPath, LPSTR lpPassword, LPSTR lpLocalName);
UINT WNetCancelConnection(LPSTR lpName, BOOL fForce);
UINT WNetGetUser(LPSTR lpUser, UINT* nBufferSize);
WORD WNetGetCaps(WORD nIndex);  // 0 without a network driver

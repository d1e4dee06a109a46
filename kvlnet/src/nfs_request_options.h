// The options part of an NFS connect request: from the current drive or
// printer options and the current user name (the connection fields), with
// the password given to the connect.
#pragma once

#include "nfs_device.h"
#include "win/types.h"

enum NfsConnectKind { kNfsConnectDrive, kNfsConnectPrinter };

// A drive: retries, sizes, permission bits, rpc.lockd, the sharing and
// case flags, time-out 500, type 0. A printer: 6 retries, no read size, the
// print write size, time-out = the printer time-out in milliseconds (at most
// 65535), no task, filter and start print. Both: user and password.
void FillNfsRequest(NfsConnectKind kind, LPCSTR password, NfsRequest* request);

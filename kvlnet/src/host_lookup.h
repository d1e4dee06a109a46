// The driver's host lookup: a host of an NFS path is a dotted address, a
// name of the suite's hosts file (in the HOSTSPATH directory of the
// profile), or a name the Windows Sockets resolver knows. The hosts file is
// also read entry by entry for the NFS Info dialog's host list.
#pragma once

#include "win/types.h"
#include "win/winsock.h"

// The host's IPv4 address in network order, 0 when it is unknown.
DWORD LookupHostAddress(LPCSTR name);

// The driver's hosts-file reader: the next entry (names only), or NULL at the
// end, where the file stays open until CloseHostsFile().
hostent* NextHostsEntry();
void CloseHostsFile();

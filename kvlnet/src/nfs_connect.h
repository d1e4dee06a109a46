// NFS connections: WNETADDCONNECTION hands every path that is not an LPR
// printer path here. The host is looked up, the request block is filled
// with the current options, the NFS client device connects, and the
// redirection is recorded with DOS so that Windows sees the device as
// connected.
#pragma once

#include "nfs_device.h"
#include "win/types.h"

// buffer: the network path, NUL, the password ("*" for none), NUL, within
// 128 bytes; the password as it was used goes back behind the path. Returns
// a WN code: WN_BAD_NETNAME for a path, host or remote directory that does
// not fit its field or a host that is unknown, WN_BAD_PASSWORD for a
// password longer than 31 characters, WN_BAD_LOCALNAME for a local name
// longer than 7.
WORD ConnectNfs(LPCSTR local, LPSTR buffer);

// Local names compared as DOS compares them, without regard to case, a
// port name with or without its one trailing ':' ("lpt2:" is "LPT2").
bool SameNfsLocalName(LPCSTR a, LPCSTR b);

// Calls visit for each connection of the NFS client device (function 9 from
// "A:") until it returns false or the list ends.
template <typename Visit>
void ForEachNfsConnection(Visit visit);
void ForEachNfsConnectionCall(bool (*visit)(const NfsRequest&, void*), void* context);

template <typename Visit>
void ForEachNfsConnection(Visit visit) {
  ForEachNfsConnectionCall([](const NfsRequest& r, void* c) { return (*static_cast<Visit*>(c))(r); }, &visit);
}

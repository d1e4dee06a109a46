// The functions of the NFS client device's entry point (win/nfsdev.h): each
// takes the caller's request in the client's memory and returns 0 or a WN code.
#pragma once

#include "win/types.h"

namespace win16::nfsdev {

WORD CallFunction(DWORD function, WORD segment, WORD offset);
// Every connection goes (the device is unloaded or the session ends).
void DisconnectAll();
// Ends one connection: the drive or port is no longer served. False when
// the local name is not a connection of the device.
bool Disconnect(const char* local_name);

}  // namespace win16::nfsdev

// A slot's running transfer as a whole: starting it, ending it, telling
// whether one runs.
#pragma once

#include "engine_state.h"

namespace ftpd {

// Starts tracking a transfer whose file and data connection are open and
// asks for the data socket's notices; false (after 425) when that fails.
bool StartTransfer(int slot, SOCKET data, int file, UINT message, long events, DataStep step);
// Closes a file whose transfer could not be started and takes it out of
// the open-file table.
void DropLocalFile(int handle);

// Ends the slot's transfer, if any: the data socket is closed (reset when
// abort is set), the file closed and taken out of the open-file table, the
// data step cleared. Nothing is sent to the client.
void EndTransfer(int slot, bool abort = false);
// True while the slot has a transfer or a data connection.
bool TransferRunning(int slot);

}  // namespace ftpd

// Opening the data connection to the address of the client's last PORT
// command (active mode only).
#pragma once

#include "engine_state.h"

namespace ftpd {

// Sends 150, connects to the PORT address (pumping messages while the
// connection is set up) and returns the connected socket, which the caller
// then owns. INVALID_SOCKET after a 425 reply, or when the client went
// away meanwhile (then nothing is sent).
SOCKET OpenDataConnection(int slot);

}  // namespace ftpd

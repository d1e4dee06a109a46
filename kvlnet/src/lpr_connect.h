// LPR printer connections: a printer port connected to a queue of an LPD
// server, checked by the queue probe, recorded with DOS (where the LPR
// redirector device keeps it) and stored in [Network] for the next start.
#pragma once

#include "win/types.h"

// WNETADDCONNECTION's LPR branch: buffer holds the path, NUL, password, NUL.
WORD ConnectLpr(LPCSTR local, LPCSTR buffer);
// The start-up pass: each [Network] LPT1..LPT3 that is an LPR path is made
// again (with the LPR redirector device present only).
void RestoreLprPorts(bool lpr_device_present);

// The redirector requests that DOS passes on through INT 2Fh AX=111Eh:
// INT 21h 5F02h (list entry), 5F03h (redirect) and 5F04h (cancel) for the
// printer devices. A request it does not take goes on down the chain.
#pragma once

#include "win/vmm.h"

// True when the request was handled (the interrupt is then consumed).
bool HandleRedirection(CLIENT_REGS* client);

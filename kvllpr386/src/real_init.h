// KVLLPR's real-mode initialisation, run before enhanced mode starts.
#pragma once

#include "win/vmm.h"

void KvllprRealModeInit(REAL_INIT_REGS* regs);

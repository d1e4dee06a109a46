// DOS's answer at the end of the INT 2Ah chain.
#include "dos/int21_internal.h"

namespace win16::dos {

// AH=00h (network installation check): AH stays 00h, no network is
// installed; a network's redirector answers before DOS does.
void DefaultInt2A(CLIENT_REGS*) {}

}  // namespace win16::dos

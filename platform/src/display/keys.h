// The virtual-key code of an X key symbol (0 for keys Windows has no code for).
#pragma once

#include "win/types.h"

namespace win16::display {

WORD VirtualKeyOf(unsigned long keysym);

}  // namespace win16::display

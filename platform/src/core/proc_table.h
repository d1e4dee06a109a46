// Procedures and pointers kept in 32-bit LONG fields: the layer hands out a
// 32-bit number for each and takes it back, so the fields keep their sizes.
#pragma once

#include "win/types.h"

namespace win16::core {
DWORD LongFromPointer(const void* p);  // 0 for null; the same number for the same pointer
void* PointerFromLong(DWORD value);    // null when the number was never handed out
// A procedure as a caller passed it: either its number, cast to a pointer
// type (what GetWindowLong gave), or the procedure itself. Null for a value
// that is neither (a number never handed out).
void* ResolveProc(const void* p);
}  // namespace win16::core

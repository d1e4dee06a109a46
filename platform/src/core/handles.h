// The session's one space of 16-bit handle numbers. Every handle the layer
// hands out (tasks, instances, windows, global and local blocks, and the
// kinds other parts add) takes its number here, and the space records the
// kind of each number, so that a handle of one kind is never valid as
// another: IsWindow of a task's handle is FALSE, GlobalLock of a window's
// handle fails. The objects themselves stay in their kind's HandleTable.
#pragma once

#include "win/types.h"

namespace win16::core {

enum class HandleKind : BYTE {
  None = 0,
  Task,
  Instance,
  Window,
  Global,
  Local,
  Other,  // kinds the layer's other parts keep in tables of their own
};

// Takes a free number in [first, last], starting at *next and cycling (so a
// number just freed is not handed out again soon); 0 when none is free.
WORD ClaimHandle(HandleKind kind, WORD first, WORD last, WORD* next);
void ReleaseHandle(WORD handle);
// The kind a number has now; None when no handle has it.
HandleKind KindOfHandle(WORD handle);

}  // namespace win16::core

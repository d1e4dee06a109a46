// Where the screen's work joins a task's queue: input from the system queue
// (mouse and keyboard, handed over by a display thread) and WM_PAINT for the
// task's windows whose update region is not empty. Both are asked in the
// queue's order (after posted messages and the quit, before timers) by the
// one take (queue_take.cpp) and by the one wait's question. Neither has
// work yet: the input path and painting plug in here.
#pragma once

#include "core/subsystems.h"
#include "user/queue.h"

namespace win16::user {

// Takes the next input message for the task that the filter takes.
bool TakeInput(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove);
// Makes a WM_PAINT for a window of the task that needs painting.
bool TakePaint(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi);
// Whether either has work now for the filter.
bool InputWaiting(HTASK task, const core::WorkFilter& filter);
bool PaintWaiting(HTASK task, const core::WorkFilter& filter);

}  // namespace win16::user

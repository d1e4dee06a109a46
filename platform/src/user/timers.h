// Timers of a task, handed out as WM_TIMER when due and nothing else waits.
#pragma once

#include "core/task.h"

namespace win16::core {
// Takes the earliest due timer of the task that matches the window filter.
bool TakeDueTimer(Task& task, MSG* msg, HWND filter, bool remove);
// Session milliseconds until the earliest timer that matches the window
// filter falls due (0 = due now), -1 when there is none.
long UntilDueTimer(const Task& task, HWND filter);
}  // namespace win16::core

// The screen's work in the queue: input from the system queue
// (input_queue.cpp) and WM_PAINT for the task's windows whose update region
// is not empty (update_region.cpp), asked in the queue's order by the one
// take and by the one wait's question.
#include "user/screen_work.h"

#include "user/screen_internal.h"

namespace win16::user {

bool TakeInput(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  return TakeInputMessage(queue.task, msg, filter, lo, hi, remove);
}

bool TakePaint(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi) {
  if (!InRange(WM_PAINT, lo, hi) && !InRange(WM_PAINTICON, lo, hi)) return false;
  return TakePaintMessage(queue.task, msg, filter);
}

bool InputWaiting(HTASK task, const core::WorkFilter& filter) {
  return !filter.sent_only && HasInputFor(task, filter.hwnd, filter.first, filter.last);
}

bool PaintWaiting(HTASK task, const core::WorkFilter& filter) {
  return !filter.sent_only && HasPaintFor(task, filter.hwnd);
}

}  // namespace win16::user

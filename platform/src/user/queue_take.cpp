// Taking from a queue, in Windows' order: sent messages (handled inside the
// call), posted ones first in first out, the quit message, input, WM_PAINT,
// then due timers. A message for a destroyed window is dropped. The same
// order answers the one wait's question for USER.
#include "core/task.h"
#include "user/queue.h"
#include "user/screen_work.h"
#include "user/window.h"

namespace win16::user {
namespace {

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

bool TakePosted(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    *msg = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  if (queue.quit && InRange(WM_QUIT, lo, hi)) {
    *msg = MSG{0, WM_QUIT, WPARAM(queue.quit_code), 0, core::ClockNow(), {0, 0}};
    if (remove) queue.quit = false;
    return true;
  }
  return false;
}

}  // namespace

bool InRange(UINT message, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (message >= lo && message <= hi); }

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (!InRange(m.message, lo, hi)) return false;
  if (!filter) return true;
  return m.hwnd && IsSelfOrDescendant(m.hwnd, filter);
}

bool HandleOneSent(Queue& queue) {
  std::shared_ptr<SentMessage> sent;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    if (queue.sent.empty()) return false;
    sent = queue.sent.front();
    queue.sent.pop_front();
  }
  ++queue.in_send;
  LRESULT result = CallProc(sent->hwnd, sent->message, sent->wParam, sent->lParam);
  --queue.in_send;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    sent->result = result;
    sent->done = true;
  }
  core::WakeTask(sent->sender);
  return true;
}

bool TakeMessage(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  while (HandleOneSent(queue)) {
  }
  if (TakePosted(queue, msg, filter, lo, hi, remove) || TakeInput(queue, msg, filter, lo, hi, remove) ||
      (InRange(WM_PAINT, lo, hi) && TakePaint(queue, msg, filter, lo, hi)) ||
      (InRange(WM_TIMER, lo, hi) && TakeDueTimer(queue, msg, filter, remove))) {
    queue.empty_peeks = 0;
    return true;
  }
  return false;
}

// Messages and timers the filter leaves alone do not count, so that a wait
// bounded by this does not spin over them.
long UntilQueueWork(HTASK task, const core::WorkFilter& f) {
  auto queue = QueueOf(task);
  if (!queue) return -1;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    if (!queue->sent.empty()) return 0;
    if (f.sent_only) return -1;
    for (const MSG& m : queue->posted)
      if (Matches(m, f.hwnd, f.first, f.last)) return 0;
    if (queue->quit && InRange(WM_QUIT, f.first, f.last)) return 0;
  }
  if (InputWaiting(task, f)) return 0;
  if (InRange(WM_PAINT, f.first, f.last) && PaintWaiting(task, f)) return 0;
  return InRange(WM_TIMER, f.first, f.last) ? UntilDueTimer(*queue, f.hwnd) : -1;
}

}  // namespace win16::user

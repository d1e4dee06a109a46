// Message queues. A task takes its messages in Windows' order: sent messages
// (handled inside the call), posted ones first in first out, then the quit
// message, then due timers. A message for a destroyed window is dropped.
#include <algorithm>

#include "core/task.h"
#include "user/screen_internal.h"
#include "user/timers.h"
#include "user/user_internal.h"

namespace win16::core {
namespace {

bool InRange(UINT message, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (message >= lo && message <= hi); }

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (!InRange(m.message, lo, hi)) return false;
  if (!filter) return true;
  return m.hwnd && IsSelfOrDescendant(m.hwnd, filter);
}

LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

// Handles one message sent to the current task by another task.
bool HandleOneSent(Task& task) {
  std::shared_ptr<SentMessage> sent;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (task.sent.empty()) return false;
    sent = task.sent.front();
    task.sent.pop_front();
  }
  ++task.in_send;
  LRESULT result = CallProc(sent->hwnd, sent->message, sent->wParam, sent->lParam);
  --task.in_send;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    sent->result = result;
    sent->done = true;
  }
  WakeTask(sent->sender);
  return true;
}

bool TakePosted(Task& task, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto it = task.posted.begin(); it != task.posted.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    *msg = *it;
    if (remove) task.posted.erase(it);
    return true;
  }
  if (task.quit && InRange(WM_QUIT, lo, hi)) {
    *msg = MSG{0, WM_QUIT, WPARAM(task.quit_code), 0, ClockNow(), {0, 0}};
    if (remove) task.quit = false;
    return true;
  }
  return false;
}

// One pass over the queue; true when a message was taken.
bool TakeMessage(Task& task, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  while (HandleOneSent(task)) {
  }
  if (TakePosted(task, msg, filter, lo, hi, remove) || TakeInputMessage(task.handle, msg, filter, lo, hi, remove) ||
      ((InRange(WM_PAINT, lo, hi) || InRange(WM_PAINTICON, lo, hi)) && TakePaintMessage(task.handle, msg, filter)) ||
      (InRange(WM_TIMER, lo, hi) && TakeDueTimer(task, msg, filter, remove))) {
    task.empty_peeks = 0;
    return true;
  }
  return false;
}

// Session milliseconds until the queue holds what a call with this filter
// takes: 0 when it does now, else the time to its next timer, -1 for none.
// Messages and timers the call leaves alone do not count, so that a wait
// bounded by this does not spin over them.
long UntilWanted(Task& task, HWND filter, UINT lo, UINT hi) {
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (!task.sent.empty()) return 0;
    for (const MSG& m : task.posted)
      if (Matches(m, filter, lo, hi)) return 0;
    if (task.quit && InRange(WM_QUIT, lo, hi)) return 0;
  }
  if (HasInputFor(task.handle, filter, lo, hi)) return 0;
  if ((InRange(WM_PAINT, lo, hi) || InRange(WM_PAINTICON, lo, hi)) && HasPaintFor(task.handle, filter)) return 0;
  return InRange(WM_TIMER, lo, hi) ? UntilDueTimer(task, filter) : -1;
}

// A program polling with PeekMessage in a loop waits this long (real time)
// in each empty call from the third on, so that its loop does not spin.
constexpr long kIdlePeekRealMs = 1;

bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Task> task;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto w = FindWindowRecord(hwnd);
    if (!w || w->destroying) return false;
    task = FindTask(w->task);
    if (!task || !task->alive) return false;
    task->posted.push_back(MSG{hwnd, message, wParam, lParam, ClockNow(), {0, 0}});
  }
  WakeTask(task->handle);
  return true;
}

}  // namespace

void DropPosted(bool (*drop)(HWND, UINT, WPARAM, LPARAM, void*), void* context) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto& task : AllTasks()) {
    auto& q = task->posted;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const MSG& m) { return drop(m.hwnd, m.message, m.wParam, m.lParam, context); }),
            q.end());
  }
}

void DropMessagesOf(HWND hwnd) {
  DropPosted([](HWND h, UINT, WPARAM, LPARAM, void* target) { return h == *static_cast<HWND*>(target); }, &hwnd);
}

}  // namespace win16::core

using namespace win16::core;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) Post(top, message, wParam, lParam);
    return TRUE;
  }
  if (hwnd == 0) {
    auto task = CurrentTaskRecord();
    if (!task) return FALSE;
    return PostAppMessage(task->handle, message, wParam, lParam);
  }
  return Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK handle, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto task = FindTask(handle);
    if (!task || !task->alive) return FALSE;
    task->posted.push_back(MSG{0, message, wParam, lParam, ClockNow(), {0, 0}});
  }
  WakeTask(handle);
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) SendMessage(top, message, wParam, lParam);
    return 0;
  }
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  auto me = CurrentTaskRecord();
  if (!me || w->task == me->handle || w->task == 0) {
    return w->proc ? w->proc(hwnd, message, wParam, lParam) : 0;
  }
  // Another task's window: its task runs the procedure inside its next
  // message call; meanwhile this task answers messages sent to it.
  auto sent = std::make_shared<SentMessage>();
  *sent = SentMessage{hwnd, message, wParam, lParam, 0, false, me->handle};
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto target = FindTask(w->task);
    if (!target || !target->alive) return 0;
    target->sent.push_back(sent);
  }
  WakeTask(w->task);
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      if (sent->done) return sent->result;
    }
    if (HandleOneSent(*me)) continue;
    WaitForWork(nullptr, 0, -1, true);
  }
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
  auto task = CurrentTaskRecord();
  if (!task || !msg) return FALSE;
  for (;;) {
    if (TakeMessage(*task, msg, hwnd, lo, hi, true)) {
      task->last_message_time = msg->time;
      return msg->message != WM_QUIT;
    }
    task->empty_peeks = 0;
    WaitForEvents(nullptr, 0, UntilWanted(*task, hwnd, lo, hi));
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
  auto task = CurrentTaskRecord();
  if (!task || !msg) return FALSE;
  bool remove = flags & PM_REMOVE;
  if (TakeMessage(*task, msg, hwnd, lo, hi, remove)) return TRUE;
  // Nothing queued: let the other tasks run and the sockets report.
  long wait = 0;
  if (!(flags & PM_NOYIELD) && task->empty_peeks++ >= 2) {
    wait = kIdlePeekRealMs * ClockSpeed();
    long wanted = UntilWanted(*task, hwnd, lo, hi);
    if (wanted >= 0 && wanted < wait) wait = wanted;
  }
  WaitForEvents(nullptr, 0, wait);
  return TakeMessage(*task, msg, hwnd, lo, hi, remove) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  auto task = CurrentTaskRecord();
  if (!task) return FALSE;
  MSG msg;
  while (!TakeMessage(*task, &msg, 0, 0, 0, false)) WaitForEvents(nullptr, 0, UntilWanted(*task, 0, 0, 0));
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  auto w = FindWindowRecord(msg->hwnd);
  if (!w || w->destroying || !w->proc) return 0;
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  auto task = CurrentTaskRecord();
  if (!task) return;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  task->quit = true;
  task->quit_code = exitCode;
}

BOOL InSendMessage() {
  auto task = CurrentTaskRecord();
  return task && task->in_send > 0 ? TRUE : FALSE;
}

DWORD GetMessageTime() {
  auto task = CurrentTaskRecord();
  return task ? task->last_message_time : 0;
}

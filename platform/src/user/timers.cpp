// SetTimer and KillTimer. A timer belongs to the task of its window (or to
// the calling task for a timer without a window); at most one WM_TIMER of a
// timer is pending: it is made when taken, and the timer is then due again
// one interval later.
#include <algorithm>

#include "core/task.h"
#include "user/queue.h"
#include "user/window.h"

namespace win16::user {

namespace {
// A timer without a window never passes a non-zero filter. With a filter set, a timer counts when
// its window is the filter window or lies below it in the tree.
bool Wanted(const Timer& t, HWND filter) { return !filter || (t.hwnd && IsSelfOrDescendant(t.hwnd, filter)); }
}  // namespace

// Gives the length of the wait that TakeDueTimer would end: the smallest time left among the
// matching timers, in milliseconds.
long UntilDueTimer(const Queue& queue, HWND filter) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  DWORD now = core::ClockNow();
  long best = -1;
  for (const Timer& t : queue.timers) {
    if (!Wanted(t, filter)) continue;
    // The signed 32-bit difference keeps the order right when the clock wraps: with now at
    // 0xFFFFFFF0 and due at 0x10, 32 ms are left. An overdue timer gives a negative number, raised
    // to 0 because -1 means that there is no timer.
    long left = std::max(0L, long(int32_t(t.due - now)));
    if (best < 0 || left < best) best = left;
  }
  return best;
}

// Picks the matching timer that has been due longest; on a tie the earlier entry in the list wins.
// The timer stays in the list whatever remove says, and without remove it also stays due, so the
// next call finds it again.
bool TakeDueTimer(Queue& queue, MSG* msg, HWND filter, bool remove) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  DWORD now = core::ClockNow();
  Timer* best = nullptr;
  for (Timer& t : queue.timers) {
    if (int32_t(t.due - now) > 0) continue;
    if (!Wanted(t, filter)) continue;
    if (!best || int32_t(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *msg = MSG{best->hwnd, WM_TIMER, WPARAM(best->id), LPARAM(best->proc), now, {0, 0}};
  // Counted from now and not from the old due time, so intervals missed by a slow task shrink to
  // one message. An interval of 0 counts as 1, or the timer would be due again at once.
  if (remove) best->due = now + std::max<DWORD>(best->interval, 1);
  return true;
}

void DropTimersOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  // The timer lies in the queue of the window's task, which need not be the calling task.
  for (auto& queue : AllQueues()) {
    auto& timers = queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
  }
}

}  // namespace win16::user

using namespace win16::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<Queue> task;
  {
    std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
    if (hwnd) {
      auto w = FindWindowRecord(hwnd);
      if (!w || w->destroying) return 0;
      task = QueueOf(w->task);
    } else {
      task = CurrentQueue();
    }
    if (!task || !task->open) return 0;
    DWORD due = win16::core::ClockNow() + std::max<DWORD>(elapse, 1);
    if (hwnd) {
      // Setting a window's timer again under the same id restarts it in place, so no second entry
      // arises.
      for (Timer& t : task->timers) {
        if (t.hwnd == hwnd && t.id == id) {
          t.interval = elapse;
          t.due = due;
          t.proc = proc;
          return id ? id : 1;
        }
      }
    } else {
      do {
        // The id passed in is ignored for a timer without a window. The counter skips 0, which
        // means failure to the caller, and ids that other windowless timers of the task still
        // hold.
        id = task->next_timer_id++;
        if (task->next_timer_id == 0) task->next_timer_id = 1;
      } while (id == 0 || std::any_of(task->timers.begin(), task->timers.end(),
                                      [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
    task->timers.push_back(Timer{hwnd, id, elapse, due, proc});
  }
  // The task may already be waiting for a later time, or without a limit, so it is woken to take
  // the new timer into account.
  win16::core::WakeTask(task->task);
  // A window's timer may have id 0. The caller gets 1, since 0 would read as failure, but the
  // stored id stays 0.
  return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  std::shared_ptr<Queue> task = hwnd ? QueueOf(WindowTask(hwnd)) : CurrentQueue();
  if (!task) return FALSE;
  auto& timers = task->timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}

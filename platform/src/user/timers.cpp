// SetTimer and KillTimer. A timer belongs to the task of its window (or to
// the calling task for a timer without a window); at most one WM_TIMER of a
// timer is pending: it is made when taken, and the timer is then due again
// one interval later.
#include <algorithm>

#include "core/task.h"
#include "user/timers.h"
#include "user/user_internal.h"

namespace win16::core {

namespace {
bool Wanted(const Timer& t, HWND filter) { return !filter || (t.hwnd && IsSelfOrDescendant(t.hwnd, filter)); }
}  // namespace

long UntilDueTimer(const Task& task, HWND filter) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  DWORD now = ClockNow();
  long best = -1;
  for (const Timer& t : task.timers) {
    if (!Wanted(t, filter)) continue;
    long left = std::max(0L, long(int32_t(t.due - now)));
    if (best < 0 || left < best) best = left;
  }
  return best;
}

bool TakeDueTimer(Task& task, MSG* msg, HWND filter, bool remove) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  DWORD now = ClockNow();
  Timer* best = nullptr;
  for (Timer& t : task.timers) {
    if (int32_t(t.due - now) > 0) continue;
    if (!Wanted(t, filter)) continue;
    if (!best || int32_t(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *msg = MSG{best->hwnd, WM_TIMER, WPARAM(best->id), LPARAM(best->proc), now, {0, 0}};
  if (remove) best->due = now + std::max<DWORD>(best->interval, 1);
  return true;
}

void DropTimersOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto& task : AllTasks()) {
    auto& timers = task->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
  }
}

}  // namespace win16::core

using namespace win16::core;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<Task> task;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (hwnd) {
      auto w = FindWindowRecord(hwnd);
      if (!w || w->destroying) return 0;
      task = FindTask(w->task);
    } else {
      task = CurrentTaskRecord();
    }
    if (!task) return 0;
    DWORD due = ClockNow() + std::max<DWORD>(elapse, 1);
    if (hwnd) {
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
        id = task->next_timer_id++;
        if (task->next_timer_id == 0) task->next_timer_id = 1;
      } while (id == 0 || std::any_of(task->timers.begin(), task->timers.end(),
                                      [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
    task->timers.push_back(Timer{hwnd, id, elapse, due, proc});
  }
  WakeTask(task->handle);
  return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  std::shared_ptr<Task> task = hwnd ? FindTask(WindowTask(hwnd)) : CurrentTaskRecord();
  if (!task) return FALSE;
  auto& timers = task->timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}

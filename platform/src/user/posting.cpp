// PostMessage, PostAppMessage and PostQuitMessage: a posted message goes to
// the queue of the window's task and wakes its wait; to a destroyed window
// or a task that is ending it is not posted.
#include "core/task.h"
#include "user/queue.h"
#include "user/window.h"

namespace win16::user {
namespace {

bool PostToTask(HTASK task, const MSG& msg) {
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    auto queue = QueueOf(task);
    if (!queue || !queue->open) return false;
    queue->posted.push_back(msg);
  }
  core::WakeTask(task);
  return true;
}

bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HTASK task;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    auto w = FindWindowRecord(hwnd);
    if (!w || w->destroying) return false;
    task = w->task;
  }
  return PostToTask(task, MSG{hwnd, message, wParam, lParam, core::ClockNow(), {0, 0}});
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) Post(top, message, wParam, lParam);
    return TRUE;
  }
  if (hwnd == 0) {
    HTASK me = win16::core::CurrentTask();
    if (!me) return FALSE;
    return PostAppMessage(me, message, wParam, lParam);
  }
  return Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToTask(task, MSG{0, message, wParam, lParam, win16::core::ClockNow(), {0, 0}}) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
  auto queue = CurrentQueue();
  if (!queue) return;
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  queue->quit = true;
  queue->quit_code = exitCode;
}

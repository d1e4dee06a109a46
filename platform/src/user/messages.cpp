// GetMessage, PeekMessage, WaitMessage and DispatchMessage: the calls by
// which a task takes its messages and lets the other tasks run. Each waits
// in the one wait (core/wait.h) with its filter.
#include "core/task.h"
#include "core/wait.h"
#include "user/queue.h"
#include "user/window.h"

namespace win16::user {
namespace {

// A program polling with PeekMessage in a loop waits this long (real time)
// in each empty call from the third on, so that its loop does not spin.
constexpr long kIdlePeekRealMs = 1;

core::WorkFilter Filter(HWND hwnd, UINT lo, UINT hi) {
  core::WorkFilter f;
  f.hwnd = hwnd;
  f.first = lo;
  f.last = hi;
  return f;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
  WIN16_REQUIRE_SESSION_LOCK("GetMessage");
  auto queue = CurrentQueue();
  if (!queue || !msg) return FALSE;
  for (;;) {
    if (TakeMessage(*queue, msg, hwnd, lo, hi, true)) {
      queue->last_message_time = msg->time;
      return msg->message != WM_QUIT;
    }
    queue->empty_peeks = 0;
    win16::core::Wait(Filter(hwnd, lo, hi), nullptr, 0, -1);
  }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT flags) {
  WIN16_REQUIRE_SESSION_LOCK("PeekMessage");
  auto queue = CurrentQueue();
  if (!queue || !msg) return FALSE;
  bool remove = flags & PM_REMOVE;
  if (TakeMessage(*queue, msg, hwnd, lo, hi, remove)) return TRUE;
  if (flags & PM_NOYIELD) {
    // No other task runs: only what the sockets have ready now is looked at.
    win16::core::PollWithoutYield();
  } else {
    // Nothing queued: let the other tasks run and the sockets report; a
    // loop of empty calls waits a little in each, up to its next timer.
    long wait = 0;
    if (queue->empty_peeks++ >= 2) wait = kIdlePeekRealMs * win16::core::ClockSpeed();
    win16::core::Wait(Filter(hwnd, lo, hi), nullptr, 0, wait);
  }
  return TakeMessage(*queue, msg, hwnd, lo, hi, remove) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  WIN16_REQUIRE_SESSION_LOCK("WaitMessage");
  auto queue = CurrentQueue();
  if (!queue) return FALSE;
  MSG msg;
  while (!TakeMessage(*queue, &msg, 0, 0, 0, false)) win16::core::Wait(Filter(0, 0, 0), nullptr, 0, -1);
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  WIN16_REQUIRE_SESSION_LOCK("DispatchMessage");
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

DWORD GetMessageTime() {
  auto queue = CurrentQueue();
  return queue ? queue->last_message_time : 0;
}

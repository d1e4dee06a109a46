// SendMessage: to a window of the calling task it calls the procedure; to
// another task's window it queues the message for that task, which runs the
// procedure inside its next message call, and meanwhile answers what is
// sent to the caller. A broadcast goes to every top-level window.
#include "core/task.h"
#include "core/wait.h"
#include "user/queue.h"
#include "user/window.h"

using namespace win16::user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WIN16_REQUIRE_SESSION_LOCK("SendMessage");
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) SendMessage(top, message, wParam, lParam);
    return 0;
  }
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  auto me = CurrentQueue();
  if (!me || w->task == me->task || w->task == 0) {
    return w->proc ? w->proc(hwnd, message, wParam, lParam) : 0;
  }
  auto sent = std::make_shared<SentMessage>();
  *sent = SentMessage{hwnd, message, wParam, lParam, 0, false, me->task};
  {
    std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
    auto target = QueueOf(w->task);
    if (!target || !target->open) return 0;
    target->sent.push_back(sent);
  }
  win16::core::WakeTask(w->task);
  win16::core::WorkFilter sent_only;
  sent_only.sent_only = true;
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
      if (sent->done) return sent->result;
    }
    if (HandleOneSent(*me)) continue;
    win16::core::Wait(sent_only, nullptr, 0, -1);
  }
}

BOOL InSendMessage() {
  auto queue = CurrentQueue();
  return queue && queue->in_send > 0 ? TRUE : FALSE;
}

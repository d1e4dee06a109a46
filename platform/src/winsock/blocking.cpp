// The blocking call, the blocking hook and cancelling.
#include "winsock/blocking.h"

#include <algorithm>

#include "core/task.h"

namespace win16::winsock {
namespace {

constexpr long kHookSliceMs = 20;

// The default hook: lets the other tasks run and dispatches one of this
// task's messages. A WM_QUIT is kept for the task's own loop and posted
// again when the blocking call ends.
BOOL DefaultBlockingHook() {
  MSG msg;
  if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) return FALSE;
  if (msg.message == WM_QUIT) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    TaskSockets& ts = ThisTask();
    ts.quit_seen = true;
    ts.quit_code = static_cast<int16_t>(msg.wParam);
    return FALSE;
  }
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return TRUE;
}

using Hook = BOOL (*)();

Hook CurrentHook() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  FARPROC hook = ThisTask().hook;
  return hook ? reinterpret_cast<Hook>(hook) : DefaultBlockingHook;
}

bool Cancelled() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return ThisTask().cancelled;
}

}  // namespace

bool BeginBlocking() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  TaskSockets& ts = ThisTask();
  if (ts.blocking) return false;
  ts.blocking = true;
  ts.cancelled = false;
  return true;
}

void EndBlocking() {
  bool quit;
  int code;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    TaskSockets& ts = ThisTask();
    ts.blocking = false;
    ts.blocked_on.clear();
    ts.cancelled = false;
    quit = ts.quit_seen;
    code = ts.quit_code;
    ts.quit_seen = false;
  }
  if (quit) PostQuitMessage(code);
}

bool WaitOnce(pollfd* fds, int count, long timeout_ms) {
  if (!core::CurrentTask()) {
    // A thread that is no task has no messages and no hook: it just waits.
    ::poll(fds, static_cast<nfds_t>(count), static_cast<int>(core::RealFromSession(timeout_ms)));
    return !Cancelled();
  }
  // The hook runs first, until it has nothing more to do; then the task
  // waits for the socket, a message or a timer.
  Hook hook = CurrentHook();
  if (hook != DefaultBlockingHook) {
    // A program's own hook expects to be called again and again while the
    // call blocks (it may time the call out and cancel it): it runs again
    // at least every kHookSliceMs of real time.
    long slice = kHookSliceMs * 1000 / std::max(1L, core::RealFromSession(1000));
    if (slice < 1) slice = 1;
    if (timeout_ms < 0 || timeout_ms > slice) timeout_ms = slice;
  }
  while (!Cancelled() && hook()) {
  }
  if (Cancelled()) return false;
  // Messages that the hook leaves in the queue (a hook that dispatches
  // nothing) would end every wait at once and make the call spin: while
  // they wait, only the sockets, the time and sent messages end the wait.
  MSG queued;
  bool left_queued = PeekMessage(&queued, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD) != FALSE;
  core::WaitForWork(fds, count, timeout_ms, left_queued);
  return !Cancelled();
}

int BlockingCall(SOCKET s, short events, const std::function<int()>& attempt) {
  if (!BeginBlocking()) return -WSAEINPROGRESS;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    ThisTask().blocked_on.assign(1, s);
  }
  int result;
  for (;;) {
    result = attempt();
    if (result != -WSAEWOULDBLOCK) break;
    int fd;
    {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      WinSocket* socket = FindSocket(s);
      fd = socket ? socket->fd : -1;
    }
    if (fd < 0) {
      result = -WSAENOTSOCK;
      break;
    }
    pollfd p{fd, events, 0};
    if (!WaitOnce(&p, 1, -1)) {
      result = -WSAEINTR;
      break;
    }
  }
  EndBlocking();
  return result;
}

}  // namespace win16::winsock

using namespace win16::winsock;

BOOL WSAIsBlocking() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return ThisTask().blocking ? TRUE : FALSE;
}

int WSACancelBlockingCall() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  TaskSockets& ts = ThisTask();
  if (ts.startups == 0) return Fail(WSANOTINITIALISED);
  if (!ts.blocking) return Fail(WSAEINVAL);
  ts.cancelled = true;
  return 0;
}

FARPROC WSASetBlockingHook(FARPROC lpBlockFunc) {
  if (!Enter()) return nullptr;
  if (!lpBlockFunc) {
    Fail(WSAEFAULT);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  TaskSockets& ts = ThisTask();
  FARPROC previous = ts.hook ? ts.hook : reinterpret_cast<FARPROC>(DefaultBlockingHook);
  ts.hook = lpBlockFunc;
  return previous;
}

int WSAUnhookBlockingHook() {
  if (!Enter()) return SOCKET_ERROR;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ThisTask().hook = nullptr;
  return 0;
}

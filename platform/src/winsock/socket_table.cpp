// The socket table and the per-task state. Socket numbers cycle through
// 1..0xFFFE, so a closed socket's number is not handed out again soon.
#include <poll.h>

#include <algorithm>

#include "winsock/state.h"

namespace win16::winsock {
namespace {

struct Tables {
  std::map<SOCKET, WinSocket> sockets;
  std::map<HTASK, TaskSockets> tasks;
  SOCKET next = 1;
};

Tables& T() {
  static Tables tables;
  return tables;
}

}  // namespace

std::recursive_mutex& Lock() { return core::TableLock(); }

std::map<SOCKET, WinSocket>& AllSockets() { return T().sockets; }

WinSocket* FindSocket(SOCKET s) {
  auto it = T().sockets.find(s);
  return it == T().sockets.end() ? nullptr : &it->second;
}

SOCKET AddSocket(const WinSocket& socket) {
  Tables& t = T();
  if (t.sockets.size() >= 0xFFFE) return INVALID_SOCKET;
  while (t.sockets.count(t.next)) t.next = t.next >= 0xFFFE ? 1 : t.next + 1;
  SOCKET number = t.next;
  t.next = t.next >= 0xFFFE ? 1 : t.next + 1;
  WinSocket& entry = t.sockets[number];
  entry = socket;
  entry.number = number;
  return number;
}

void RemoveSocket(SOCKET s) { T().sockets.erase(s); }

std::vector<SOCKET> SocketsOf(HTASK task) {
  std::vector<SOCKET> out;
  for (auto& [number, s] : T().sockets)
    if (s.owner == task) out.push_back(number);
  return out;
}

TaskSockets& ThisTask() { return T().tasks[core::CurrentTask()]; }

void ForgetTask(HTASK task) { T().tasks.erase(task); }

void ForgetAllTasks() { T().tasks.clear(); }

int Fail(int error) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ThisTask().last_error = error;
  return SOCKET_ERROR;
}

bool Enter() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  TaskSockets& ts = ThisTask();
  if (ts.startups == 0) {
    ts.last_error = WSANOTINITIALISED;
    return false;
  }
  if (ts.blocking) {
    ts.last_error = WSAEINPROGRESS;
    return false;
  }
  return true;
}

WinSocket* EnterSocket(SOCKET s) {
  if (!Enter()) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  WinSocket* socket = FindSocket(s);
  if (!socket) Fail(WSAENOTSOCK);
  return socket;
}

bool SettleConnect(WinSocket& s) {
  if (s.phase != Phase::Connecting) return true;
  pollfd p{s.fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  int error = host::PendingError(s.fd);
  if (error == WSAECONNRESET) {
    // Only a made connection is reset (a refused attempt is WSAECONNREFUSED):
    // the peer connected, perhaps sent data, and reset before anyone looked.
    // The connect succeeded; the data and then the reset are for the
    // receives, and the host has given its error away just now.
    s.connect_error = 0;
    s.pending_error = error;
    s.phase = Phase::Connected;
    return true;
  }
  s.connect_error = error;
  s.phase = error ? Phase::ConnectFailed : Phase::Connected;
  return true;
}

namespace {

bool IsNoticeOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM, void* context) {
  const WinSocket& s = *static_cast<const WinSocket*>(context);
  if (wParam != s.number) return false;
  if (hwnd == s.hwnd && message == s.message) return true;
  for (auto [h, m] : s.registrations)
    if (hwnd == h && message == m) return true;
  return false;
}

// Wakes the tasks whose blocking call waits on the socket.
void WakeBlockedOn(SOCKET number) {
  for (auto& [task, ts] : T().tasks)
    if (ts.blocking && task != core::CurrentTask() &&
        std::find(ts.blocked_on.begin(), ts.blocked_on.end(), number) != ts.blocked_on.end())
      core::WakeTask(task);
}

}  // namespace

void CloseNow(SOCKET number) {
  WinSocket s;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    WinSocket* found = FindSocket(number);
    if (!found) return;
    s = *found;
    RemoveSocket(number);
    WakeBlockedOn(number);
  }
  if ((s.hwnd && s.message) || !s.registrations.empty()) core::DropPosted(IsNoticeOf, &s);
  // SO_LINGER with no time resets the connection; every other setting closes
  // gracefully, the host sending what is left in the background.
  if (s.stream && s.linger_on && s.linger_seconds == 0) host::SetLinger(s.fd, true, 0);
  host::CloseSocket(s.fd);
  // A wait that polls the descriptor keeps the host socket open until it
  // ends: the window's task is woken so that the close happens now.
  WakeNoticeTask(s);
}

int Peek(WinSocket& s) {
  int peek = host::PeekByte(s.fd);
  if (peek < 0 && peek != -WSAEWOULDBLOCK) s.pending_error = -peek;
  return peek;
}

void PostNotices(const std::vector<Notice>& notices) {
  for (const Notice& n : notices) PostMessage(n.hwnd, n.message, n.wParam, n.lParam);
}

void WakeNoticeTask(const WinSocket& s) {
  if (s.notice_task && s.notice_task != core::CurrentTask()) core::WakeTask(s.notice_task);
}

void Reenable(SOCKET number, long events) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  WinSocket* s = FindSocket(number);
  if (!s || !(s->selected & events)) return;
  s->enabled |= (s->selected & events);
  s->quiet = false;
  WakeNoticeTask(*s);
}

void ReenableAfterReceive(SOCKET number) {
  std::vector<Notice> notices;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    WinSocket* s = FindSocket(number);
    if (!s || !s->selected) return;
    s->quiet = false;
    s->enabled |= (s->selected & FD_OOB);
    if (s->selected & FD_READ) {
      // Data still waiting after a receive brings a new FD_READ at once.
      int peek = s->stream ? Peek(*s) : host::PeekByte(s->fd);
      bool more = s->stream ? peek > 0 : peek >= 0;
      if (more) {
        s->enabled &= ~FD_READ;
        notices.push_back({s->hwnd, s->message, s->number, WSAMAKESELECTREPLY(FD_READ, 0)});
      } else {
        s->enabled |= FD_READ;
      }
    }
    WakeNoticeTask(*s);
  }
  PostNotices(notices);
}

}  // namespace win16::winsock

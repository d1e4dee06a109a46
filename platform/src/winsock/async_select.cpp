// WSAAsyncSelect: the notices are found in the waits of the task that owns
// the window. collect polls each selected socket for the events still
// enabled; deliver posts one notice per event and disables it until its
// re-enabling call (recv, send that would block, accept, connect). FD_READ
// and FD_CLOSE are told apart by peeking one byte; FD_CLOSE comes once, after
// the data before it has been read.
#include <algorithm>

#include "winsock/async.h"

namespace win16::winsock {
namespace {

// The poll() events to watch for a selected socket, 0 for none.
short Watch(const WinSocket& s) {
  if (!s.selected || s.quiet) return 0;
  if (!s.stream) {
    short ev = 0;
    if (s.enabled & FD_READ) ev |= POLLIN;
    if (s.enabled & FD_WRITE) ev |= POLLOUT;
    return ev;
  }
  switch (s.phase) {
    case Phase::Listening: return (s.enabled & FD_ACCEPT) ? POLLIN : 0;
    case Phase::Connecting: return POLLOUT;
    case Phase::Connected: {
      short ev = 0;
      if (!s.close_seen) {
        if (s.enabled & FD_READ)
          ev |= POLLIN;
        else if ((s.selected & FD_CLOSE) && !(s.selected & FD_READ))
          ev |= POLLRDHUP;
      }
      if (s.enabled & FD_WRITE) ev |= POLLOUT;
      if (s.enabled & FD_OOB) ev |= POLLPRI;
      return ev;
    }
    default: return 0;
  }
}

LPARAM Reply(long event, int error) { return WSAMAKESELECTREPLY(event, error); }

// Turns one poll() result into notices, under the lock.
void Deliver(WinSocket& s, short got, std::vector<Notice>& out) {
  size_t before = out.size();
  auto post = [&](long event, int error) {
    out.push_back({s.hwnd, s.message, s.number, Reply(event, error)});
  };
  short watched = Watch(s);
  if (!s.stream) {
    if ((s.enabled & FD_READ) && (got & (POLLIN | POLLERR))) {
      s.enabled &= ~FD_READ;
      post(FD_READ, 0);
    }
    if ((s.enabled & FD_WRITE) && (got & POLLOUT)) {
      s.enabled &= ~FD_WRITE;
      post(FD_WRITE, 0);
    }
  } else if (s.phase == Phase::Listening) {
    if ((s.enabled & FD_ACCEPT) && (got & POLLIN)) {
      s.enabled &= ~FD_ACCEPT;
      post(FD_ACCEPT, 0);
    }
  } else if (s.phase == Phase::Connecting) {
    if (SettleConnect(s)) {
      if ((s.selected & FD_CONNECT) && (s.enabled & FD_CONNECT)) {
        s.enabled &= ~FD_CONNECT;
        post(FD_CONNECT, s.connect_error);
      }
      if (s.phase == Phase::Connected && (s.enabled & FD_WRITE)) {
        s.enabled &= ~FD_WRITE;
        post(FD_WRITE, 0);
      }
      // A failed connect only ever reports itself through FD_CONNECT.
      return;
    }
  } else if (s.phase == Phase::Connected) {
    if ((watched & POLLIN) && (got & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) {
      int peek = Peek(s);
      if (peek > 0) {
        s.enabled &= ~FD_READ;
        post(FD_READ, 0);
      } else if (peek == 0 || peek != -WSAEWOULDBLOCK) {
        s.close_seen = true;
        // A reset found by an earlier peek is the close's error as well.
        if (s.selected & FD_CLOSE) post(FD_CLOSE, peek == 0 ? s.pending_error : -peek);
      }
    } else if ((watched & POLLRDHUP) && (got & (POLLRDHUP | POLLHUP | POLLERR))) {
      s.close_seen = true;
      if (got & POLLERR) s.pending_error = host::PendingError(s.fd);
      post(FD_CLOSE, s.pending_error);
    }
    if ((s.enabled & FD_WRITE) && (got & POLLOUT)) {
      s.enabled &= ~FD_WRITE;
      post(FD_WRITE, 0);
    }
    if ((s.enabled & FD_OOB) && (got & POLLPRI)) {
      s.enabled &= ~FD_OOB;
      post(FD_OOB, 0);
    }
  }
  // A hang-up that brought nothing to post is not polled again until a
  // re-enabling call, or every wait would end at once.
  if (out.size() == before && (got & (POLLHUP | POLLERR))) s.quiet = true;
}

void Collect(HTASK task, std::vector<pollfd>& fds, long* timeout_ms) {
  (void)timeout_ms;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  for (auto& [number, s] : AllSockets()) {
    if (s.notice_task != task) continue;
    if (short ev = Watch(s)) fds.push_back({s.fd, ev, 0});
  }
  // Lookups waiting to be posted end the wait at once.
  if (LookupsWaiting(task)) fds.push_back({host::AlwaysReadyFd(), POLLIN, 0});
}

void DeliverAll(HTASK task, const pollfd* fds, size_t count) {
  std::vector<Notice> notices;
  bool lookups = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    for (size_t i = 0; i < count; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == host::AlwaysReadyFd()) {
        lookups = true;
        continue;
      }
      for (auto& [number, s] : AllSockets()) {
        if (s.fd == fds[i].fd && s.notice_task == task) {
          Deliver(s, fds[i].revents, notices);
          break;
        }
      }
    }
  }
  PostNotices(notices);
  if (lookups) PostLookups(task);
}

const core::PollSource kSource{Collect, DeliverAll};

}  // namespace

const core::PollSource* NoticeSource() { return &kSource; }

void ForgetSelectionsOf(HTASK task) {
  for (auto& [number, s] : AllSockets()) {
    if (s.notice_task != task) continue;
    s.selected = s.enabled = 0;
    s.notice_task = 0;
  }
}

}  // namespace win16::winsock

using namespace win16::winsock;

int WSAAsyncSelect(SOCKET s, HWND hWnd, u_int wMsg, long lEvent) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (lEvent & ~(FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE)) return Fail(WSAEINVAL);
  if (lEvent && !IsWindow(hWnd)) return Fail(WSAEINVAL);
  HTASK task = lEvent ? GetWindowTask(hWnd) : 0;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  socket->nonblocking = true;
  // Cancelling (no events) keeps the notices already posted; closing the
  // socket drops them, so the window and message stay known.
  if (lEvent) {
    if (socket->hwnd && socket->message && (socket->hwnd != hWnd || socket->message != wMsg)) {
      auto& kept = socket->registrations;
      std::pair<HWND, UINT> earlier{socket->hwnd, socket->message};
      if (std::find(kept.begin(), kept.end(), earlier) == kept.end()) kept.push_back(earlier);
    }
    socket->hwnd = hWnd;
    socket->message = static_cast<UINT>(wMsg);
  }
  // The earlier task's wait stops polling the socket (a poll() keeps it open).
  if (socket->notice_task != task) WakeNoticeTask(*socket);
  socket->selected = lEvent;
  socket->enabled = lEvent;
  socket->notice_task = task;
  // A receive side shut here stays no close by the peer for a new selection.
  socket->close_seen = socket->receive_shut;
  socket->quiet = false;
  // What already holds (data, writability, a waiting connection, a closed
  // peer) is posted from the task's next wait.
  WakeNoticeTask(*socket);
  return 0;
}

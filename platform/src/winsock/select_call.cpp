// select() over the layer's socket numbers. Its time-out runs on the session
// clock, and it waits as a blocking call (the hook runs, it can be
// cancelled). A connect that failed shows in the exception set, never as
// writable; a listener is readable when a connection waits.
#include "winsock/blocking.h"
#include "winsock/state.h"

using namespace win16::winsock;

namespace {

struct Entry {
  SOCKET s;
  int set;  // 0 read, 1 write, 2 exception
};

// What poll() events mean "ready" for one socket in one set, by its phase.
short Wanted(const WinSocket& s, int set) {
  switch (set) {
    case 0:
      if (s.phase == Phase::Listening) return POLLIN;
      if (s.stream && s.phase != Phase::Connected) return 0;
      return POLLIN | POLLRDHUP;
    case 1:
      if (s.phase == Phase::Connecting) return POLLOUT;
      if (s.stream && s.phase != Phase::Connected) return 0;
      return POLLOUT;
    default:
      if (s.phase == Phase::Connecting) return POLLOUT;
      return s.stream && s.phase == Phase::Connected ? POLLPRI : 0;
  }
}

// Decides, without waiting, which entries are ready.
std::vector<bool> Ready(const std::vector<Entry>& entries) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  std::vector<bool> ready(entries.size(), false);
  for (size_t i = 0; i < entries.size(); ++i) {
    WinSocket* s = FindSocket(entries[i].s);
    if (!s) continue;
    SettleConnect(*s);
    int set = entries[i].set;
    if (set == 2 && s->phase == Phase::ConnectFailed) {
      ready[i] = true;
      continue;
    }
    short events = Wanted(*s, set);
    if (!events) continue;
    pollfd p{s->fd, events, 0};
    if (::poll(&p, 1, 0) <= 0) continue;
    short got = p.revents;
    if (set == 0) ready[i] = got & (POLLIN | POLLRDHUP | POLLHUP | POLLERR);
    if (set == 1) ready[i] = got & (POLLOUT | POLLERR | POLLHUP);
    if (set == 2) ready[i] = got & POLLPRI;
  }
  return ready;
}

// The descriptors to wait on while nothing is ready yet.
std::vector<pollfd> WaitSet(const std::vector<Entry>& entries) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  std::vector<pollfd> fds;
  for (const Entry& e : entries) {
    WinSocket* s = FindSocket(e.s);
    if (!s) continue;
    short events = Wanted(*s, e.set);
    if (!events) continue;
    if (e.set == 2) {
      // A hung-up connection is no exception and would end every wait at once.
      pollfd p{s->fd, events, 0};
      if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) continue;
    }
    fds.push_back({s->fd, events, 0});
  }
  return fds;
}

}  // namespace

int __WSAFDIsSet(SOCKET s, fd_set* set) {
  if (!set) return 0;
  for (u_short i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const struct timeval* timeout) {
  (void)nfds;  // ignored, as Windows Sockets does
  if (!Enter()) return SOCKET_ERROR;
  if (!readfds && !writefds && !exceptfds) return Fail(WSAEINVAL);
  long wait_ms = -1;
  if (timeout) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return Fail(WSAEINVAL);
    wait_ms = timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000;
  }
  fd_set* sets[3] = {readfds, writefds, exceptfds};
  std::vector<Entry> entries;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    for (int set = 0; set < 3; ++set) {
      if (!sets[set]) continue;
      if (sets[set]->fd_count > FD_SETSIZE) return Fail(WSAEINVAL);
      for (u_short i = 0; i < sets[set]->fd_count; ++i) {
        SOCKET s = sets[set]->fd_array[i];
        if (!FindSocket(s)) return Fail(WSAENOTSOCK);
        entries.push_back({s, set});
      }
    }
  }

  std::vector<bool> ready = Ready(entries);
  auto any = [&] {
    for (bool r : ready)
      if (r) return true;
    return false;
  };
  if (!any() && wait_ms != 0) {
    if (!BeginBlocking()) return Fail(WSAEINPROGRESS);
    {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      for (const Entry& e : entries) ThisTask().blocked_on.push_back(e.s);
    }
    DWORD start = win16::core::ClockNow();
    bool cancelled = false, closed = false;
    for (;;) {
      long left = -1;
      if (wait_ms > 0) {
        long passed = static_cast<long>(win16::core::ClockNow() - start);
        if (passed >= wait_ms) break;
        left = wait_ms - passed;
      }
      std::vector<pollfd> fds = WaitSet(entries);
      if (!WaitOnce(fds.data(), static_cast<int>(fds.size()), left)) {
        cancelled = true;
        break;
      }
      ready = Ready(entries);
      if (any()) break;
      // Another task closed one of the sockets meanwhile.
      std::lock_guard<std::recursive_mutex> guard(Lock());
      for (const Entry& e : entries) closed = closed || !FindSocket(e.s);
      if (closed) break;
    }
    EndBlocking();
    if (cancelled) return Fail(WSAEINTR);
    if (closed) return Fail(WSAENOTSOCK);
  }

  int count = 0;
  size_t at = 0;
  for (int set = 0; set < 3; ++set) {
    if (!sets[set]) continue;
    u_short kept = 0;
    for (u_short i = 0; i < sets[set]->fd_count; ++i, ++at)
      if (ready[at]) sets[set]->fd_array[kept++] = sets[set]->fd_array[i];
    sets[set]->fd_count = kept;
    count += kept;
  }
  return count;
}

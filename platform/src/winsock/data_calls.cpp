// Sending and receiving. A receive re-enables FD_READ (posting it again when
// data is left); a send that would block re-enables FD_WRITE. A broadcast
// datagram goes to the loopback broadcast address (or the configured list),
// never onto a real network.
#include <cstring>

#include "winsock/blocking.h"
#include "winsock/state.h"

using namespace win16::winsock;
namespace host = win16::host;

namespace {

bool ReadFlags(int flags, host::Flags* out) {
  if (flags & ~(MSG_OOB | MSG_PEEK | MSG_DONTROUTE)) return false;
  out->oob = flags & MSG_OOB;
  out->peek = flags & MSG_PEEK;
  out->dontroute = flags & MSG_DONTROUTE;
  return true;
}

// A stream socket must be connected to carry data.
int CheckConnected(WinSocket& s) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  SettleConnect(s);
  if (s.stream && s.phase != Phase::Connected) return WSAENOTCONN;
  return 0;
}

int FdOf(SOCKET s) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  WinSocket* socket = FindSocket(s);
  return socket ? socket->fd : -1;
}

// Broadcast addresses: the limited broadcast and any address whose host part
// is all ones in its class (x.255.255.255, x.y.255.255, x.y.z.255).
bool IsBroadcast(uint32_t network_order) {
  unsigned char b[4];
  std::memcpy(b, &network_order, 4);
  return b[3] == 0xFF && !(b[0] == 127);
}

int Receive(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  host::Flags f;
  if (!ReadFlags(flags & ~MSG_DONTROUTE, &f)) return Fail(WSAEOPNOTSUPP);
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  if (from && (!fromlen || *fromlen < static_cast<int>(sizeof(sockaddr_in)))) return Fail(WSAEFAULT);
  if (int e = CheckConnected(*socket)) return Fail(e);
  if (socket->receive_shut) return Fail(WSAESHUTDOWN);
  if (f.oob && !socket->stream) return Fail(WSAEOPNOTSUPP);
  // A reset already known comes after the data the peer sent before it:
  // what the host still holds is received first, without waiting.
  bool reset_kept = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    reset_kept = socket->pending_error != 0 && !f.peek;
  }
  bool stream = socket->stream;
  host::Endpoint peer;
  auto attempt = [&] {
    int fd = FdOf(s);
    if (fd < 0) return -WSAENOTSOCK;
    if (!stream) return host::ReceiveDatagram(fd, buf, len, f, &peer);
    return from ? host::ReceiveFrom(fd, buf, len, f, &peer) : host::Receive(fd, buf, len, f);
  };
  int r = socket->nonblocking || reset_kept ? attempt() : BlockingCall(s, f.oob ? POLLPRI : POLLIN, attempt);
  if (reset_kept && r <= 0) {
    // No data is left before the reset: now the reset itself.
    int e = 0;
    {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      if (WinSocket* still = FindSocket(s)) {
        e = still->pending_error;
        still->pending_error = 0;
      }
    }
    ReenableAfterReceive(s);
    return Fail(e ? e : WSAECONNRESET);
  }
  ReenableAfterReceive(s);
  if (r < 0) return Fail(-r);
  if (from) {
    if (stream) {
      int fd = FdOf(s);
      if (fd >= 0) host::PeerName(fd, &peer);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(peer.port);
    a.sin_addr.s_addr = peer.address;
    std::memcpy(from, &a, sizeof a);
    *fromlen = sizeof a;
  }
  return r;
}

// Sends len bytes: a blocking socket waits until all went (or returns what
// went before a failure), a non-blocking one sends what fits.
int Send(SOCKET s, const char* buf, int len, int flags, const host::Endpoint* to) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  host::Flags f;
  if (!ReadFlags(flags & ~MSG_PEEK, &f) || (flags & MSG_PEEK)) return Fail(WSAEOPNOTSUPP);
  if (len < 0 || (!buf && len > 0)) return Fail(WSAEFAULT);
  if (socket->send_shut) return Fail(WSAESHUTDOWN);
  if (int e = CheckConnected(*socket)) return Fail(e);

  std::vector<host::Endpoint> targets;
  if (to && !socket->stream) {
    host::Endpoint target = *to;
    if (target.port == 0) return Fail(WSAEADDRNOTAVAIL);
    target.port = MapPort(target.port);
    if (target.address == INADDR_BROADCAST || IsBroadcast(target.address)) {
      if (!socket->broadcast) return Fail(WSAEACCES);
      for (uint32_t a : BroadcastTargets()) targets.push_back({a, target.port});
    } else {
      targets.push_back(target);
    }
  }
  bool stream = socket->stream;
  if (len == 0 && stream) return 0;

  int sent = 0;
  auto attempt = [&]() -> int {
    int fd = FdOf(s);
    if (fd < 0) return -WSAENOTSOCK;
    if (!targets.empty()) {
      int r = 0;
      for (const host::Endpoint& t : targets) {
        r = host::SendTo(fd, buf, len, f, t);
        if (r < 0) return r;
      }
      return r;
    }
    int r = host::Send(fd, buf + sent, len - sent, f);
    if (r < 0) return sent > 0 && r != -WSAEWOULDBLOCK ? sent : r;
    sent += r;
    return sent == len || !stream ? sent : -WSAEWOULDBLOCK;
  };
  int r;
  if (socket->nonblocking) {
    r = attempt();
    if (r == -WSAEWOULDBLOCK && sent > 0) r = sent;
  } else {
    r = BlockingCall(s, POLLOUT, attempt);
    if (r < 0 && sent > 0) r = sent;
  }
  if (r == -WSAEWOULDBLOCK) Reenable(s, FD_WRITE);
  if (r < 0) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    WinSocket* after = FindSocket(s);
    if (r == -WSAECONNRESET && after && after->send_shut) r = -WSAESHUTDOWN;
    return Fail(-r);
  }
  return r;
}

}  // namespace

int recv(SOCKET s, char* buf, int len, int flags) { return Receive(s, buf, len, flags, nullptr, nullptr); }

int recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromlen) {
  return Receive(s, buf, len, flags, from, fromlen);
}

int send(SOCKET s, const char* buf, int len, int flags) { return Send(s, buf, len, flags, nullptr); }

int sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int tolen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (socket->stream) return Send(s, buf, len, flags, nullptr);
  if (!to) return Send(s, buf, len, flags, nullptr);
  if (tolen < static_cast<int>(sizeof(sockaddr_in))) return Fail(WSAEFAULT);
  sockaddr_in a;
  std::memcpy(&a, to, sizeof a);
  if (a.sin_family != AF_INET) return Fail(WSAEAFNOSUPPORT);
  host::Endpoint target{a.sin_addr.s_addr, ntohs(a.sin_port)};
  return Send(s, buf, len, flags, &target);
}

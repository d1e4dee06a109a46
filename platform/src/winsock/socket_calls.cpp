// Making, binding, connecting, accepting, shutting down and closing sockets.
#include <cstring>

#include "winsock/blocking.h"
#include "winsock/state.h"

using namespace win16::winsock;
namespace host = win16::host;

namespace {

// The program's address: false (error set) when it is no IPv4 address.
bool ReadAddress(const sockaddr* name, int namelen, host::Endpoint* out) {
  // A length greater than sockaddr_in is accepted, but only the first sizeof(sockaddr_in) bytes
  // are read.
  if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) {
    Fail(WSAEFAULT);
    return false;
  }
  sockaddr_in a;
  // Copied rather than cast, so the program's pointer needs no particular alignment.
  std::memcpy(&a, name, sizeof a);
  if (a.sin_family != AF_INET) {
    Fail(WSAEAFNOSUPPORT);
    return false;
  }
  out->address = a.sin_addr.s_addr;
  // The port goes to host order, which MapPort compares in, while the address stays in network
  // order.
  out->port = ntohs(a.sin_port);
  return true;
}

}  // namespace

SOCKET socket(int af, int type, int protocol) {
  if (!Enter()) return INVALID_SOCKET;
  // Fail returns an int SOCKET_ERROR; the comma makes the call return INVALID_SOCKET instead, as
  // its SOCKET type needs.
  if (af != AF_INET) return Fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
  if (type != SOCK_STREAM && type != SOCK_DGRAM) return Fail(WSAESOCKTNOSUPPORT), INVALID_SOCKET;
  // Protocol 0 means the usual one for the type. Otherwise the two must agree: SOCK_STREAM with
  // IPPROTO_UDP is refused.
  if (protocol != 0 && protocol != (type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP))
    return Fail(WSAEPROTONOSUPPORT), INVALID_SOCKET;
  int fd = host::OpenSocket(type == SOCK_STREAM);
  // The host functions return a failure as a negated Windows Sockets code, so negating it again
  // gives the value for Fail.
  if (fd < 0) return Fail(-fd), INVALID_SOCKET;
  WinSocket s;
  s.fd = fd;
  s.owner = win16::core::CurrentTask();
  s.stream = type == SOCK_STREAM;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  SOCKET number = AddSocket(s);
  if (number == INVALID_SOCKET) {
    // With the table full no entry owns the descriptor, so it has to be closed here or it would
    // leak.
    host::CloseSocket(fd);
    Fail(WSAEMFILE);
  }
  return number;
}

int bind(SOCKET s, const struct sockaddr* addr, int namelen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  host::Endpoint local;
  if (!ReadAddress(addr, namelen, &local)) return SOCKET_ERROR;
  uint16_t program_port = local.port;
  // Port 0 asks the host to choose a port and is not mapped. With portmap=21:2121, a bind to 21
  // uses host port 2121 and program_port keeps 21; it is 0 when nothing was moved.
  if (local.port) local.port = MapPort(local.port);
  int r = host::Bind(socket->fd, local);
  if (r < 0) return Fail(-r);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  socket->program_port = local.port != program_port ? program_port : 0;
  return 0;
}

int listen(SOCKET s, int backlog) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (!socket->stream) return Fail(WSAEOPNOTSUPP);
  if (socket->phase == Phase::Connected || socket->phase == Phase::Connecting) return Fail(WSAEISCONN);
  host::Endpoint local;
  if (host::LocalName(socket->fd, &local) < 0 || local.port == 0) return Fail(WSAEINVAL);  // not bound
  // The backlog is brought into 1..SOMAXCONN rather than refused, so 0 becomes 1.
  if (backlog < 1) backlog = 1;
  if (backlog > SOMAXCONN) backlog = SOMAXCONN;
  int r = host::Listen(socket->fd, backlog);
  if (r < 0) return Fail(-r);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  socket->phase = Phase::Listening;
  return 0;
}

SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return INVALID_SOCKET;
  if (socket->phase != Phase::Listening) return Fail(WSAEINVAL), INVALID_SOCKET;
  if (addr && (!addrlen || *addrlen < static_cast<int>(sizeof(sockaddr_in)))) return Fail(WSAEFAULT), INVALID_SOCKET;
  host::Endpoint peer;
  // Finds the listener by number on each try, because another task may close it during the wait
  // and the pointer from EnterSocket would then dangle.
  auto attempt = [s, &peer] {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    WinSocket* listener = FindSocket(s);
    return listener ? host::Accept(listener->fd, &peer) : -WSAENOTSOCK;
  };
  int fd = socket->nonblocking ? attempt() : BlockingCall(s, POLLIN, attempt);
  // Runs after a failed accept too, so FD_ACCEPT can be posted again whatever the outcome.
  Reenable(s, FD_ACCEPT);
  if (fd < 0) return Fail(-fd), INVALID_SOCKET;

  std::lock_guard<std::recursive_mutex> guard(Lock());
  // The lock was free since the attempt, so the listener may be gone. The accepted descriptor is
  // then closed, as no socket will own it.
  WinSocket* listener = FindSocket(s);
  if (!listener) {
    host::CloseSocket(fd);
    return Fail(WSAENOTSOCK), INVALID_SOCKET;
  }
  // The new socket has the listener's mode, options and selection.
  WinSocket a;
  a.fd = fd;
  a.owner = win16::core::CurrentTask();
  a.phase = Phase::Connected;
  a.nonblocking = listener->nonblocking;
  a.program_port = listener->program_port;
  a.linger_on = listener->linger_on;
  a.linger_seconds = listener->linger_seconds;
  a.hwnd = listener->hwnd;
  a.message = listener->message;
  a.selected = listener->selected;
  // Every selected event starts out enabled, even those the listener itself has posted and not yet
  // had re-enabled.
  a.enabled = listener->selected;
  a.notice_task = listener->notice_task;
  SOCKET number = AddSocket(a);
  if (number == INVALID_SOCKET) {
    host::CloseSocket(fd);
    return Fail(WSAEMFILE), INVALID_SOCKET;
  }
  // What already holds for it is posted by its window's task, which may be
  // waiting now.
  WakeNoticeTask(*FindSocket(number));
  if (addr) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(peer.port);
    in.sin_addr.s_addr = peer.address;
    std::memcpy(addr, &in, sizeof in);
    *addrlen = sizeof in;
  }
  return number;
}

int connect(SOCKET s, const struct sockaddr* name, int namelen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  host::Endpoint peer;
  if (!ReadAddress(name, namelen, &peer)) return SOCKET_ERROR;
  if (peer.address == INADDR_ANY || peer.port == 0) return Fail(WSAEADDRNOTAVAIL);
  uint16_t program_port = peer.port;
  peer.port = MapPort(peer.port);
  int fd;
  bool nonblocking;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // Settling first keeps a finished attempt from being taken for a running one: a second connect
    // after success gets WSAEISCONN, not WSAEALREADY. A failed attempt passes these checks and may
    // be tried again.
    SettleConnect(*socket);
    if (socket->phase == Phase::Listening) return Fail(WSAEINVAL);
    if (socket->stream && socket->phase == Phase::Connected) return Fail(WSAEISCONN);
    if (socket->phase == Phase::Connecting) return Fail(WSAEALREADY);
    fd = socket->fd;
    nonblocking = socket->nonblocking;
    socket->peer_program_port = peer.port != program_port ? program_port : 0;
  }
  int r = host::Connect(fd, peer);
  // On a datagram socket connect has nothing to wait for, so it finishes here without passing
  // through Connecting.
  if (!socket->stream) {
    if (r < 0) return Fail(-r);
    std::lock_guard<std::recursive_mutex> guard(Lock());
    socket->phase = Phase::Connected;
    return 0;
  }
  // WSAEWOULDBLOCK means the attempt is under way. Any other error ends it, and Fresh lets the
  // program try again.
  if (r < 0 && r != -WSAEWOULDBLOCK) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    socket->phase = Phase::Fresh;
    return Fail(-r);
  }
  {
    // Even a connect that completed at once is reported through the
    // connect notice and the socket's writability, as the attempt would be.
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // Set before Reenable wakes the window's task, so that task finds an attempt in progress to
    // settle.
    socket->phase = Phase::Connecting;
    socket->connect_error = 0;
  }
  Reenable(s, FD_CONNECT | FD_WRITE);
  if (nonblocking) return Fail(WSAEWOULDBLOCK);

  // The attempt answers -WSAEWOULDBLOCK while the host is undecided, then 0 or the negated
  // connect_error. It looks the socket up by number because the socket may be closed during the
  // wait.
  int result = BlockingCall(s, POLLOUT, [s] {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    WinSocket* c = FindSocket(s);
    if (!c) return -WSAENOTSOCK;
    if (!SettleConnect(*c)) return -WSAEWOULDBLOCK;
    return c->phase == Phase::Connected ? 0 : -c->connect_error;
  });
  if (result < 0) return Fail(-result);
  return 0;
}

int shutdown(SOCKET s, int how) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (how < 0 || how > 2) return Fail(WSAEINVAL);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // A nonblocking connect may have completed without anyone noticing; settling it here lets the
  // phase check below see Connected.
  SettleConnect(*socket);
  if (socket->stream && socket->phase != Phase::Connected) return Fail(WSAENOTCONN);
  int r = host::Shutdown(socket->fd, how);
  if (r < 0) return Fail(-r);
  // 0 shuts receiving, 1 sending and 2 both, so "not 0" covers sending and "not 1" covers
  // receiving.
  if (how != 0) socket->send_shut = true;
  if (how != 1) socket->receive_shut = true;
  // A receive side shut here is no close by the peer: no FD_CLOSE for it.
  if (how != 1) socket->close_seen = true;
  return 0;
}

int closesocket(SOCKET s) {
  // Only the checks are wanted here; CloseNow finds the socket again by number under its own lock.
  if (!EnterSocket(s)) return SOCKET_ERROR;
  CloseNow(s);
  return 0;
}

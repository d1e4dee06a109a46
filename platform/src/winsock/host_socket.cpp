// The host's POSIX sockets behind plain types; host errors become Windows
// Sockets error numbers here and nowhere else.
#include "winsock/host_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace win16::host {
namespace {

// Windows Sockets numbers are 10000 plus the Berkeley error number.
constexpr int kBase = 10000;
constexpr int kStreamSendBuffer = 8192;

int FromErrno(int e) {
  switch (e) {
    case EINTR: return kBase + 4;
    case EBADF: return kBase + 9;
    case EACCES:
    case EPERM: return kBase + 13;
    case EFAULT: return kBase + 14;
    case EINVAL: return kBase + 22;
    case EMFILE:
    case ENFILE: return kBase + 24;
    case EAGAIN:
    case EINPROGRESS: return kBase + 35;  // WSAEWOULDBLOCK: a blocking call running is another matter
    case EALREADY: return kBase + 37;
    case ENOTSOCK: return kBase + 38;
    case EDESTADDRREQ: return kBase + 39;
    case EMSGSIZE: return kBase + 40;
    case EPROTOTYPE: return kBase + 41;
    case ENOPROTOOPT: return kBase + 42;
    case EPROTONOSUPPORT: return kBase + 43;
    case ESOCKTNOSUPPORT: return kBase + 44;
    case EOPNOTSUPP: return kBase + 45;
    case EPFNOSUPPORT: return kBase + 46;
    case EAFNOSUPPORT: return kBase + 47;
    case EADDRINUSE: return kBase + 48;
    case EADDRNOTAVAIL: return kBase + 49;
    case ENETDOWN: return kBase + 50;
    case ENETUNREACH: return kBase + 51;
    case ENETRESET: return kBase + 52;
    case ECONNABORTED: return kBase + 53;
    case ECONNRESET:
    case EPIPE: return kBase + 54;
    case ENOBUFS:
    case ENOMEM: return kBase + 55;
    case EISCONN: return kBase + 56;
    case ENOTCONN: return kBase + 57;
    case ESHUTDOWN: return kBase + 58;
    case ETOOMANYREFS: return kBase + 59;
    case ETIMEDOUT: return kBase + 60;
    case ECONNREFUSED: return kBase + 61;
    case ELOOP: return kBase + 62;
    case ENAMETOOLONG: return kBase + 63;
    case EHOSTDOWN: return kBase + 64;
    case EHOSTUNREACH: return kBase + 65;
    case ENOTEMPTY: return kBase + 66;
    case EDQUOT: return kBase + 69;
    case ESTALE: return kBase + 70;
    case EREMOTE: return kBase + 71;
    default: return kBase + 50;  // WSAENETDOWN: the host's network failed in a way of its own
  }
}

int Fail() { return -FromErrno(errno); }

sockaddr_in ToHost(Endpoint e) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = e.address;
  a.sin_port = htons(e.port);
  return a;
}

Endpoint FromHost(const sockaddr_in& a) { return Endpoint{a.sin_addr.s_addr, ntohs(a.sin_port)}; }

int HostFlags(Flags f) {
  int flags = MSG_NOSIGNAL | MSG_DONTWAIT;
  if (f.oob) flags |= MSG_OOB;
  if (f.peek) flags |= MSG_PEEK;
  if (f.dontroute) flags |= MSG_DONTROUTE;
  return flags;
}

int Level(Option o) { return (o == Option::NoDelay) ? IPPROTO_TCP : SOL_SOCKET; }

int Name(Option o) {
  switch (o) {
    case Option::ReuseAddr: return SO_REUSEADDR;
    case Option::KeepAlive: return SO_KEEPALIVE;
    case Option::SendBuffer: return SO_SNDBUF;
    case Option::ReceiveBuffer: return SO_RCVBUF;
    case Option::OobInline: return SO_OOBINLINE;
    case Option::NoDelay: return TCP_NODELAY;
    case Option::Broadcast: return SO_BROADCAST;
  }
  return SO_REUSEADDR;
}

}  // namespace

int OpenSocket(bool stream) {
  int fd = ::socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail();
  // A send buffer of a Windows stack's size rather than the host's growing
  // one, so that a peer that stops reading stalls the sender as it would
  // there. Accepted sockets take it from their listener.
  if (stream) {
    int size = kStreamSendBuffer;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  }
  return fd;
}

void CloseSocket(int fd) {
  if (fd >= 0) ::close(fd);
}

int SetLinger(int fd, bool on, int seconds) {
  ::linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  return ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) < 0 ? Fail() : 0;
}

// Windows lets a stream socket bind a port whose earlier connections are
// only winding down (TIME_WAIT), as a restarted server does; the host wants
// SO_REUSEADDR for that, and still refuses a port another socket listens on
// (at the bind, or at the listen when neither had listened yet).
int Bind(int fd, Endpoint local) {
  int type = 0;
  socklen_t size = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM) {
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  sockaddr_in a = ToHost(local);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ? Fail() : 0;
}

// The host's queue of waiting connections is never shorter than its usual
// one: a program's small backlog (Windows Sockets allows at most 5) would
// make the host drop connections that arrive together, and each dropped one
// waits seconds for its retry. The program still decides whom it serves.
int Listen(int fd, int backlog) {
  if (backlog < SOMAXCONN) backlog = SOMAXCONN;
  return ::listen(fd, backlog) < 0 ? Fail() : 0;
}

int Accept(int fd, Endpoint* peer) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int s = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (s < 0) return Fail();
  if (peer) *peer = FromHost(a);
  return s;
}

int Connect(int fd, Endpoint peer) {
  sockaddr_in a = ToHost(peer);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return 0;
    // After a failed attempt Linux answers the next connect with ECONNABORTED
    // once and starts a new attempt on the one after; Windows Sockets callers
    // simply connect the same socket again.
    if (errno != ECONNABORTED) break;
  }
  return Fail();
}

int PendingError(int fd) {
  int e = 0;
  socklen_t len = sizeof e;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &len) < 0) return FromErrno(errno);
  return e == 0 ? 0 : FromErrno(e);
}

int Send(int fd, const void* data, size_t length, Flags flags) {
  ssize_t n = ::send(fd, data, length, HostFlags(flags));
  return n < 0 ? Fail() : static_cast<int>(n);
}

int Receive(int fd, void* buffer, size_t length, Flags flags) {
  ssize_t n = ::recv(fd, buffer, length, HostFlags(flags));
  return n < 0 ? Fail() : static_cast<int>(n);
}

int SendTo(int fd, const void* data, size_t length, Flags flags, Endpoint to) {
  sockaddr_in a = ToHost(to);
  ssize_t n = ::sendto(fd, data, length, HostFlags(flags), reinterpret_cast<sockaddr*>(&a), sizeof a);
  return n < 0 ? Fail() : static_cast<int>(n);
}

int ReceiveFrom(int fd, void* buffer, size_t length, Flags flags, Endpoint* from) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n = ::recvfrom(fd, buffer, length, HostFlags(flags), reinterpret_cast<sockaddr*>(&a), &len);
  if (n < 0) return Fail();
  if (from) *from = FromHost(a);
  return static_cast<int>(n);
}

int ReceiveDatagram(int fd, void* buffer, size_t length, Flags flags, Endpoint* from) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n = ::recvfrom(fd, buffer, length, HostFlags(flags) | MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &len);
  if (n < 0) return Fail();
  if (from) *from = FromHost(a);
  if (static_cast<size_t>(n) > length) return -(kBase + 40);  // WSAEMSGSIZE
  return static_cast<int>(n);
}

int PeekByte(int fd) {
  char c;
  ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT | MSG_NOSIGNAL);
  return n < 0 ? Fail() : static_cast<int>(n);
}

int Shutdown(int fd, int how) {
  int h = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(fd, h) < 0 ? Fail() : 0;
}

int LocalName(int fd, Endpoint* local) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) < 0) return Fail();
  *local = FromHost(a);
  return 0;
}

int PeerName(int fd, Endpoint* peer) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) < 0) return Fail();
  *peer = FromHost(a);
  return 0;
}

int SetOption(int fd, Option option, int value) {
  return ::setsockopt(fd, Level(option), Name(option), &value, sizeof value) < 0 ? Fail() : 0;
}

int GetOption(int fd, Option option, int* value) {
  socklen_t len = sizeof *value;
  if (::getsockopt(fd, Level(option), Name(option), value, &len) < 0) return Fail();
  // The host keeps twice the buffer size asked for and reports that.
  if (option == Option::SendBuffer || option == Option::ReceiveBuffer) *value /= 2;
  return 0;
}

int BytesReadable(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) < 0 ? Fail() : n;
}

int AtOobMark(int fd) {
  int mark = 0;
  if (::ioctl(fd, SIOCATMARK, &mark) < 0) return Fail();
  if (mark) return 1;
  // No urgent data waiting counts as being at the mark.
  pollfd p{fd, POLLPRI, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLPRI) ? 0 : 1;
}

int HostName(char* buffer, size_t size) {
  if (size == 0) return -FromErrno(EFAULT);
  if (::gethostname(buffer, size) < 0) return Fail();
  buffer[size - 1] = '\0';
  return 0;
}

int AlwaysReadyFd() {
  static int fd = [] {
    int e = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
    return e;
  }();
  return fd;
}

}  // namespace win16::host

// Socket options and ioctlsocket. Linger is kept by the layer and applied at
// close: SO_DONTLINGER (the default) and SO_LINGER with a time close
// gracefully in the background, SO_LINGER with no time resets.
#include <cstring>

#include "winsock/state.h"

using namespace win16::winsock;
namespace host = win16::host;

namespace {

// Boolean and integer options may come as a byte, a 16-bit or a 32-bit value.
bool ReadInt(const char* optval, int optlen, int* value) {
  // A null pointer or a length below 1 makes this false, which setsockopt turns into WSAEFAULT.
  // The length alone picks the width: 3 reads a 16-bit value, and anything above 4 reads the first
  // four bytes.
  if (!optval) return false;
  if (optlen >= 4) {
    int32_t v;
    std::memcpy(&v, optval, 4);
    *value = v;
  } else if (optlen >= 2) {
    // Signed, so the two bytes FF FF read as -1, while a single byte FF reads as 255. The copy
    // also spares the caller's pointer any alignment.
    int16_t v;
    std::memcpy(&v, optval, 2);
    *value = v;
  } else if (optlen == 1) {
    *value = static_cast<unsigned char>(optval[0]);
  } else {
    return false;
  }
  return true;
}

// Sets *optlen to the width written, 4 or 2. Unlike ReadInt it has no one-byte form, so a length
// of 1 is refused and nothing is stored.
bool WriteInt(char* optval, int* optlen, int value) {
  if (!optval || !optlen) return false;
  if (*optlen >= 4) {
    int32_t v = value;
    std::memcpy(optval, &v, 4);
    *optlen = 4;
  } else if (*optlen >= 2) {
    int16_t v = static_cast<int16_t>(value);
    std::memcpy(optval, &v, 2);
    *optlen = 2;
  } else {
    return false;
  }
  return true;
}

// The host option behind a plain Windows Sockets option, if it has one.
bool HostOption(int level, int optname, bool stream, host::Option* out) {
  // Both callers have already refused levels other than SOL_SOCKET and IPPROTO_TCP, so the switch
  // below sees socket-level names only.
  if (level == IPPROTO_TCP) {
    if (optname != TCP_NODELAY || !stream) return false;
    *out = host::Option::NoDelay;
    return true;
  }
  switch (static_cast<u_int>(optname)) {
    case SO_REUSEADDR: *out = host::Option::ReuseAddr; return true;
    // On a datagram socket *out is set although the answer is false, so a caller may use it only
    // after true.
    case SO_KEEPALIVE: *out = host::Option::KeepAlive; return stream;
    case SO_SNDBUF: *out = host::Option::SendBuffer; return true;
    case SO_RCVBUF: *out = host::Option::ReceiveBuffer; return true;
    case SO_OOBINLINE: *out = host::Option::OobInline; return stream;
    default: return false;
  }
}

}  // namespace

// Options that the layer keeps itself, or takes without effect, are handled first; what is left
// must have a host counterpart in HostOption or ends as WSAENOPROTOOPT.
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (level != SOL_SOCKET && level != IPPROTO_TCP) return Fail(WSAEINVAL);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // Windows Sockets defines SO_DONTLINGER as the unsigned complement of SO_LINGER, so names are
  // compared as u_int.
  u_int name = static_cast<u_int>(optname);
  if (level == SOL_SOCKET && name == SO_LINGER) {
    if (!socket->stream) return Fail(WSAENOPROTOOPT);
    if (!optval || optlen < static_cast<int>(sizeof(linger))) return Fail(WSAEFAULT);
    linger l;
    std::memcpy(&l, optval, sizeof l);
    // The host is not told here. The time is stored even when linger is off: l_onoff 0 with
    // l_linger 30, followed by SO_DONTLINGER with 0, leaves linger on with 30 seconds.
    socket->linger_on = l.l_onoff != 0;
    socket->linger_seconds = l.l_linger;
    return 0;
  }
  int value;
  if (level == SOL_SOCKET && name == SO_DONTLINGER) {
    if (!socket->stream) return Fail(WSAENOPROTOOPT);
    if (!ReadInt(optval, optlen, &value)) return Fail(WSAEFAULT);
    // Not lingering off turns linger on with the time set before.
    socket->linger_on = value == 0;
    return 0;
  }
  if (level == SOL_SOCKET && name == SO_BROADCAST) {
    if (socket->stream) return Fail(WSAENOPROTOOPT);
    if (!ReadInt(optval, optlen, &value)) return Fail(WSAEFAULT);
    // The record follows only after the host has agreed, so getsockopt, which answers from the
    // record, does not report a setting the host refused.
    int r = host::SetOption(socket->fd, host::Option::Broadcast, value != 0);
    // Host calls return negative Windows Sockets numbers, so -10013 is recorded as 10013.
    if (r < 0) return Fail(-r);
    socket->broadcast = value != 0;
    return 0;
  }
  if (level == SOL_SOCKET && (name == SO_DEBUG || name == SO_DONTROUTE)) {
    // The value is still read, so a null pointer or an empty value gives WSAEFAULT. It is not
    // stored, and getsockopt answers 0 for both options.
    if (!ReadInt(optval, optlen, &value)) return Fail(WSAEFAULT);
    return 0;  // accepted; the host routes and logs as it does
  }
  host::Option option;
  if (!HostOption(level, optname, socket->stream, &option)) return Fail(WSAENOPROTOOPT);
  if (!ReadInt(optval, optlen, &value)) return Fail(WSAEFAULT);
  // Switches are reduced to 0 or 1, so 256 counts as on. Buffer sizes must stay numbers: 8192 goes
  // to the host as 8192.
  if (option != host::Option::SendBuffer && option != host::Option::ReceiveBuffer) value = value != 0;
  int r = host::SetOption(socket->fd, option, value);
  return r < 0 ? Fail(-r) : 0;
}

// Linger, type, listening and broadcast come from the socket's record, the remaining supported
// options from the host, and SO_ERROR from both. On success *optlen holds the size written.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (level != SOL_SOCKET && level != IPPROTO_TCP) return Fail(WSAEINVAL);
  if (!optval || !optlen) return Fail(WSAEFAULT);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  u_int name = static_cast<u_int>(optname);
  int value = 0;
  if (level == SOL_SOCKET) {
    switch (name) {
      case SO_LINGER: {
        if (!socket->stream) return Fail(WSAENOPROTOOPT);
        if (*optlen < static_cast<int>(sizeof(linger))) return Fail(WSAEFAULT);
        // The stored time is reported even while linger is off. The structure is copied whole, so
        // a shorter buffer is refused rather than partly filled.
        linger l{static_cast<u_short>(socket->linger_on ? 1 : 0), socket->linger_seconds};
        std::memcpy(optval, &l, sizeof l);
        *optlen = sizeof l;
        return 0;
      }
      case SO_DONTLINGER:
        if (!socket->stream) return Fail(WSAENOPROTOOPT);
        return WriteInt(optval, optlen, socket->linger_on ? 0 : 1) ? 0 : Fail(WSAEFAULT);
      case SO_ERROR:
        // Runs before the phase and the stored errors are looked at, so both branches below work
        // on what it leaves in the record.
        SettleConnect(*socket);
        // Reading the host's error clears it there, so it is kept in pending_error. The host is
        // asked only while none is held; otherwise a later 0 could wipe out an error the next
        // receive still has to see.
        if (socket->stream && socket->phase == Phase::Connected) {
          // A reset of the connection is told here but stays for the next
          // receive, which must never take it for a graceful end.
          if (!socket->pending_error) socket->pending_error = host::PendingError(socket->fd);
          return WriteInt(optval, optlen, socket->pending_error) ? 0 : Fail(WSAEFAULT);
        }
        // Outside a connected stream, asking consumes the error. A connect error wins over a
        // pending one, and both are cleared. The host is asked only when the record held neither,
        // so an error waiting there is not lost behind a stored one.
        value = socket->connect_error ? socket->connect_error : socket->pending_error;
        socket->connect_error = socket->pending_error = 0;
        if (!value) value = host::PendingError(socket->fd);
        return WriteInt(optval, optlen, value) ? 0 : Fail(WSAEFAULT);
      case SO_TYPE:
        return WriteInt(optval, optlen, socket->stream ? SOCK_STREAM : SOCK_DGRAM) ? 0 : Fail(WSAEFAULT);
      case SO_ACCEPTCONN:
        return WriteInt(optval, optlen, socket->phase == Phase::Listening) ? 0 : Fail(WSAEFAULT);
      case SO_BROADCAST:
        if (socket->stream) return Fail(WSAENOPROTOOPT);
        return WriteInt(optval, optlen, socket->broadcast) ? 0 : Fail(WSAEFAULT);
      case SO_DEBUG:
      case SO_DONTROUTE:
        return WriteInt(optval, optlen, 0) ? 0 : Fail(WSAEFAULT);
      default:
        break;
    }
  }
  host::Option option;
  // IPPROTO_TCP options and socket-level names without a case above arrive here. Unknown ones are
  // refused before the host is asked.
  if (!HostOption(level, optname, socket->stream, &option)) return Fail(WSAENOPROTOOPT);
  int r = host::GetOption(socket->fd, option, &value);
  if (r < 0) return Fail(-r);
  if (option != host::Option::SendBuffer && option != host::Option::ReceiveBuffer) value = value != 0;
  return WriteInt(optval, optlen, value) ? 0 : Fail(WSAEFAULT);
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  if (!argp) return Fail(WSAEFAULT);
  // The commands are 32-bit numbers; a caller may have kept one in a LONG.
  uint32_t command = static_cast<uint32_t>(cmd);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // Both sides are cut to 32 bits because FIONBIO has its top bit set: kept in a signed 32-bit
  // value and widened to a 64-bit long, it would gain leading ones and no longer match.
  if (command == static_cast<uint32_t>(FIONBIO)) {
    // A socket with notices selected stays non-blocking.
    if (*argp == 0 && socket->selected) return Fail(WSAEINVAL);
    // Only the record changes. The host descriptor is non-blocking from its creation, and the
    // layer does any waiting itself.
    socket->nonblocking = *argp != 0;
    return 0;
  }
  if (command == static_cast<uint32_t>(FIONREAD)) {
    // Linux refuses FIONREAD on a listening TCP socket with EINVAL, so 0 is answered without
    // asking it.
    if (socket->phase == Phase::Listening) {
      *argp = 0;
      return 0;
    }
    int n = host::BytesReadable(socket->fd);
    if (n < 0) return Fail(-n);
    *argp = static_cast<u_long>(n);
    return 0;
  }
  if (command == static_cast<uint32_t>(SIOCATMARK)) {
    if (!socket->stream) return Fail(WSAEINVAL);
    // The answer is 1 at the mark or with no urgent data waiting, and 0 while ordinary data still
    // precedes the mark.
    int mark = host::AtOobMark(socket->fd);
    if (mark < 0) return Fail(-mark);
    *argp = static_cast<u_long>(mark);
    return 0;
  }
  return Fail(WSAEINVAL);
}

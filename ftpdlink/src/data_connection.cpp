// OpenDataConnection.
#include "data_connection.h"

#include "message_pump.h"
#include "reply.h"
#include "send_blocking.h"
#include "socket_errors.h"

namespace ftpd {

namespace {

SOCKET Fail(int slot, SOCKET s) {
  if (s != INVALID_SOCKET) closesocket(s);
  Reply(slot, 425, "Can't open data connection.");
  return INVALID_SOCKET;
}

// The reason a connect attempt failed, for the session's log.
void TakeConnectError(SOCKET s) {
  int error = 0;
  int length = sizeof error;
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error)
    WSASetLastError(error);
}

}  // namespace

SOCKET OpenDataConnection(int slot) {
  ClientHold hold = HoldClient(slot);
  Reply(slot, 150, "Opening data connection");
  if (!StillHeld(hold)) return INVALID_SOCKET;

  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) {
    ShowSocketError("socket()");
    return Fail(slot, s);
  }
  u_long nonblocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonblocking) == SOCKET_ERROR) {
    ShowSocketError("ioctlsocket()");
    return Fail(slot, s);
  }
  // The socket is closed gracefully, so that the end of a download or a
  // listing still reaches a slow client after the close.
  BOOL reuse = TRUE;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
  // Room in the stack for a whole transfer step, so that one send moves it.
  int send_buffer = kDataSendBuffer;
  setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&send_buffer), sizeof send_buffer);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = INADDR_ANY;
  local.sin_port = 0;
  if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
    ShowSocketError("bind()");
    return Fail(slot, s);
  }
  int length = sizeof local;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) == SOCKET_ERROR) {
    ShowSocketError("getsockname()");
    return Fail(slot, s);
  }

  FtpdSession& session = Slot(slot);
  if (session.port_port == 0) {
    closesocket(s);
    Reply(slot, 425, "Can't open data connection due to no prior PORT command");
    return INVALID_SOCKET;
  }

  long started = NowSeconds();
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = session.port_address;
  peer.sin_port = htons(session.port_port);
  if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return s;
  int error = WSAGetLastError();
  if (error == WSAEISCONN) return s;
  if (error != WSAEWOULDBLOCK) {
    LogSocketError(slot, "connect()");
    return Fail(slot, s);
  }
  int waited = WaitWritable(s, started, &hold);
  if (!StillHeld(hold)) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  // Writable means connected. A client that connected and at once sent its
  // data and reset the connection is no failed connect: that reset belongs
  // to the transfer, which reads the data and then fails with it.
  if (waited == 0) return s;
  if (waited > 0) {
    TakeConnectError(s);
    LogSocketError(slot, "connect()");
  }
  return Fail(slot, s);
}

}  // namespace ftpd

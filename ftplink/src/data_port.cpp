// The active-mode data connection: the listener announced with PORT, the
// PORT reply that lets the data command go out, and the accept of the
// server's connection.
#include <cstring>

#include "data_side.h"

namespace {

// Sets the listener's linger option off; a stack without the option is fine.
FtpResult LingerOff(SOCKET sock, DWORD start) {
  linger off = {0, 0};
  for (;;) {
    if (setsockopt(sock, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off) == 0) return 0;
    int error = WSAGetLastError();
    if (error == WSAEINPROGRESS && !TimeoutPassed(start)) continue;
    if (error == WSAENOPROTOOPT) return 0;
    if (error == WSAENETDOWN) return FTPERR_NOT_CONNECTED;
    return FTPERR_SOCKET_OPTION;
  }
}

FtpResult Listen(SOCKET sock, DWORD start) {
  for (;;) {
    if (listen(sock, 1) == 0) return 0;
    int error = WSAGetLastError();
    bool passing = error == WSAEMFILE || error == WSAEINPROGRESS || error == WSAENOBUFS;
    if (!passing || TimeoutPassed(start)) return FTPERR_LISTEN;
  }
}

// The listener listens on the control connection's own local address (never
// on every interface), on a port the stack chooses; `announced` receives it.
FtpResult OpenListener(FtpSession* s, const sockaddr_in& control_local, DWORD start, sockaddr_in* announced) {
  u_long on = 1;
  if (ioctlsocket(s->data_socket, FIONBIO, &on) == SOCKET_ERROR) return FTPERR_SOCKET_OPTION;
  if (FtpResult r = LingerOff(s->data_socket, start)) return r;
  // Room for several events' worth of an upload in the stack, so that the
  // connection never idles between two events; the accepted connection
  // inherits it. A stack that refuses keeps its own size.
  int send_buffer = kDataSendBuffer;
  setsockopt(s->data_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&send_buffer), sizeof send_buffer);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_port = 0;
  local.sin_addr = control_local.sin_addr;
  if (bind(s->data_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR)
    return FTPERR_BIND;
  if (FtpResult r = Listen(s->data_socket, start)) return r;
  int length = sizeof *announced;
  if (getsockname(s->data_socket, reinterpret_cast<sockaddr*>(announced), &length) == SOCKET_ERROR)
    return FTPERR_GETSOCKNAME_DATA;
  return 0;
}

// True when the connection comes from the host the control connection talks
// to: nobody else may feed or take a transfer's data.
bool FromControlPeer(FtpSession* s, const sockaddr_in& from) {
  sockaddr_in peer = {};
  int length = sizeof peer;
  if (getpeername(s->control_socket, reinterpret_cast<sockaddr*>(&peer), &length) == SOCKET_ERROR) return false;
  return from.sin_family == AF_INET && from.sin_addr.s_addr == peer.sin_addr.s_addr;
}

}  // namespace

FtpResult StartDataConnection(FtpSession* s) {
  DWORD start = Now();
  // A data socket left from an earlier operation never carries into this one.
  CloseDataSocketNow(s);
  s->data_state = 0;
  s->reply_counter = 0;

  sockaddr_in control_local = {};
  int length = sizeof control_local;
  if (getsockname(s->control_socket, reinterpret_cast<sockaddr*>(&control_local), &length) == SOCKET_ERROR)
    return FTPERR_GETSOCKNAME_CONTROL;

  s->data_socket = socket(AF_INET, SOCK_STREAM, 0);
  if (s->data_socket == INVALID_SOCKET) return FTPERR_SOCKET;
  sockaddr_in announced = {};
  FtpResult r = OpenListener(s, control_local, start, &announced);
  // The server may connect before it answers PORT, so the listener waits
  // for it from now on.
  if (r == 0) {
    s->data_state = FTPSOCK_DATA_LISTENING;
    if (!SelectData(s, FD_ACCEPT)) r = FTPERR_ASYNC_SELECT;
  }
  if (r == 0) {
    const auto* a = reinterpret_cast<const BYTE*>(&control_local.sin_addr);
    WORD port = ntohs(announced.sin_port);
    char text[64];
    wsprintf(text, "PORT %d,%d,%d,%d,%d,%d", a[0], a[1], a[2], a[3], HIBYTE(port), LOBYTE(port));
    r = SendAsync(s, text, nullptr, FTPSOCK_AWAIT_PORT);
  }
  if (r != 0) {
    CloseDataSocketNow(s);
    s->data_state = 0;
  }
  return r;
}

void OnPortReply(FtpSession* s, WORD event, WORD error) {
  if (s->abort_mark) return;
  if (!(event & (FD_READ | FD_CLOSE))) return;
  NoteActivity(s);
  // A close may come with the reply still unread: read it first.
  WORD reply_class = 0;
  if (!error) {
    reply_class = ReadReplyWithin(s, Now());
    if (reply_class) SendVerbose(s, s->reply_line);
  }
  switch (reply_class) {
    case 0:
      FailTransfer(s, FTPERR_NOT_CONNECTED, 0, false);
      return;
    case 4:
      FailTransfer(s, FTPERR_SERVICE_UNAVAILABLE, ReplyLineParam(s), false);
      return;
    case 1:
    case 2:
    case 3:
      break;
    default:
      // 5xx, or a line that is no reply of any class: PORT failed.
      FailTransfer(s, FTPERR_NEGATIVE_REPLY, ReplyLineParam(s), false);
      return;
  }
  const char* word = g_ftp_commands[s->command_state].word;
  WORD next = IsUpload(s->command_state) ? FTPSOCK_AWAIT_STORE_REPLY : FTPSOCK_AWAIT_XFER_REPLY;
  FtpResult r = SendAsync(s, word, s->argument_text[0] ? s->argument_text : nullptr, next);
  if (r != 0) {
    FailTransfer(s, r, 0, false);
    return;
  }
  s->transfer_flags |= FTPXFER_COMMAND_SENT;
}

void OnDataAccept(FtpSession* s, WORD event, WORD error) {
  (void)error;
  if (s->abort_mark) return;
  NoteActivity(s);
  if (event & FD_CLOSE) {
    FailTransfer(s, FTPERR_DATA_CLOSED, 0, true);
    return;
  }
  if (!(event & FD_ACCEPT)) return;
  sockaddr_in from = {};
  int length = sizeof from;
  SOCKET accepted = accept(s->data_socket, reinterpret_cast<sockaddr*>(&from), &length);
  if (accepted == INVALID_SOCKET) {
    int failure = WSAGetLastError();
    if (failure == WSAEWOULDBLOCK) return;  // nobody there after all: wait on
    FailTransfer(s, FtpResult(failure), 0, true);
    return;
  }
  if (!FromControlPeer(s, from)) {
    // Someone else: turned away, and the listener waits on for the server.
    closesocket(accepted);
    return;
  }
  CloseDataSocketNow(s);
  s->data_socket = accepted;
  // The accepted socket inherits the listener's selection; nothing is
  // selected until the data may move.
  PauseDataNotices(s);
  s->data_state = FTPSOCK_DATA_ACTIVE;
  s->transfer_flags |= FTPXFER_ACCEPTED;
  StartDataFlow(s);
}

// Socket selections, the close routine of both sockets, sending a whole
// buffer, and the cancelling of a running lookup or login continuation.
#include <cstring>

#include "session.h"

bool SelectControl(FtpSession* s, long events) {
  if (s->control_socket == INVALID_SOCKET) return false;
  s->control_event_mask = DWORD(events);
  return WSAAsyncSelect(s->control_socket, s->hidden_window, WM_FTPSOCK_CONTROL, events) == 0;
}

bool SelectData(FtpSession* s, long events) {
  if (s->data_socket == INVALID_SOCKET) return false;
  s->data_event_mask = DWORD(events);
  return WSAAsyncSelect(s->data_socket, s->hidden_window, WM_FTPSOCK_DATA, events) == 0;
}

bool ReturnControlToIdle(FtpSession* s) {
  s->control_state = FTPSOCK_IDLE;
  return SelectControl(s, FD_CLOSE);
}

// The control socket is closed at once in every state: a close left for a
// later notice could wait for one that never comes (the server's close may
// have been reported already), and the session would stay "connected".
void CloseControlSocket(FtpSession* s) { CloseControlSocketNow(s); }

void CloseControlSocketNow(FtpSession* s) {
  if (s->control_socket == INVALID_SOCKET) return;
  WSAAsyncSelect(s->control_socket, s->hidden_window, 0, 0);
  closesocket(s->control_socket);
  s->control_socket = INVALID_SOCKET;
  s->control_event_mask = 0;
  s->control_state = 0;
  s->connect_phase = FTPCONN_NONE;
  s->type_confirmed = 0;  // a new connection starts in the server's default type
  s->bytes_left = 0;
  s->read_position = 0;
}

void CloseDataSocket(FtpSession* s) {
  if (s->data_socket == INVALID_SOCKET) return;
  if (s->data_state == FTPSOCK_FINISHED) {
    // The upload has sent everything: let the server see the end of the data
    // and close when the socket reports its close.
    s->data_state = FTPSOCK_CLOSING;
    SelectData(s, FD_READ | FD_CLOSE);
    shutdown(s->data_socket, 1);
    return;
  }
  CloseDataSocketNow(s);
}

void CloseDataSocketNow(FtpSession* s) {
  if (s->data_socket == INVALID_SOCKET) return;
  WSAAsyncSelect(s->data_socket, s->hidden_window, 0, 0);
  closesocket(s->data_socket);
  s->data_socket = INVALID_SOCKET;
  s->data_event_mask = 0;
}

bool SendAll(FtpSession* s, SOCKET sock, const char* buffer, int length, DWORD start) {
  int sent = 0;
  while (sent < length) {
    if (sock == INVALID_SOCKET || (sock != s->control_socket && sock != s->data_socket)) return false;
    int n = send(sock, buffer + sent, length - sent, 0);
    if (n > 0) {
      sent += n;
      continue;
    }
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
      if (!WaitWritable(sock, start)) return false;
      continue;
    }
    return false;
  }
  return true;
}

void CancelLookup(FtpSession* s) {
  if (!s->lookup_task) return;
  WSACancelAsyncRequest(s->lookup_task);
  s->lookup_task = 0;
}

void CancelLoginContinuation(FtpSession* s) {
  s->login_mode = 0;
  std::memset(s->password, 0, sizeof s->password);
  std::memset(s->account, 0, sizeof s->account);
  if (!s->hidden_window) return;
  MSG msg;
  while (PeekMessage(&msg, s->hidden_window, WM_FTPLOGIN_STEP, WM_FTPLOGIN_STEP, PM_REMOVE | PM_NOYIELD)) {
  }
}

// The asynchronous open (ASYNCFTPOPENCONNECTION): host lookup (asynchronous
// on the maker's stack, blocking elsewhere), the connect loop over the
// host's addresses and the greeting read at the connect notice.
#include <cstring>

#include "control_side.h"

namespace {

// Ends the open with one notice; in login mode the notice carries the
// record's address for the login continuation.
void OpenFailed(FtpSession* s, FtpResult code, LPARAM lParam) {
  CloseControlSocketNow(s);
  s->command_state = FTPCMD_NONE;
  s->control_state = 0;
  s->connect_phase = FTPCONN_NONE;
  s->control_event_mask = 0;
  s->lookup_task = 0;
  s->busy_mark = 0;
  PostCompletion(s, code, s->login_mode ? reinterpret_cast<LPARAM>(s) : lParam);
}

void ConnectLoop(FtpSession* s, const AddressList& list) {
  for (int i = 0; i < list.count; ++i) {
    s->connect_phase = FTPCONN_CONNECTING;
    SOCKET sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock == INVALID_SOCKET) {
      OpenFailed(s, FTPERR_SOCKET, 0);
      return;
    }
    s->control_socket = sock;
    s->control_state = FTPSOCK_CONNECTING;
    if (!SelectControl(s, FD_WRITE | FD_CONNECT)) {
      OpenFailed(s, FTPERR_ASYNC_SELECT, 0);
      return;
    }
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(s->port);
    to.sin_addr.s_addr = list.address[i];
    if (connect(sock, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
      OnConnectNotice(s, FD_CONNECT, 0);
      return;
    }
    if (WSAGetLastError() == WSAEWOULDBLOCK) return;  // the connect notice follows
    CloseControlSocketNow(s);
  }
  OpenFailed(s, FTPERR_CONNECT_FAILED, 0);
}

}  // namespace

BOOL ASYNCFTPOPENCONNECTION(FtpHandle h, LPCSTR host, HWND hwnd, UINT msg) {
  if (!host || !host[0]) {
    PostMessage(hwnd, msg, FTPERR_BAD_ARGUMENT, 0);
    return TRUE;
  }
  FtpSession* s = SessionFromHandle(h);
  if (!s) {
    PostMessage(hwnd, msg, FTPERR_BAD_HANDLE, 0);
    return TRUE;
  }
  if (IsConnected(s)) {
    PostMessage(hwnd, msg, FTPERR_ALREADY_CONNECTED, 0);
    return TRUE;
  }
  unsigned long dotted = inet_addr(host);
  if (dotted == INADDR_NONE && std::strlen(host) >= FTP_HOST_SIZE) return FALSE;
  // A second open while one is looking its host up would lose the first;
  // a running login opens only for itself.
  bool for_login = s->login_mode && hwnd == s->hidden_window;
  if (s->command_state != FTPCMD_NONE || s->busy_mark || (s->login_mode && !for_login)) {
    PostMessage(hwnd, msg, FTPERR_BUSY, 0);
    return TRUE;
  }

  s->completion_window = hwnd;
  s->completion_msg = WORD(msg);
  s->command_state = FTPCMD_OPEN;
  s->lookup_task = 0;
  s->abort_mark = 0;
  s->connect_phase = FTPCONN_LOOKUP;
  s->control_event_mask = 0;
  s->data_event_mask = 0;
  s->control_state = 0;
  s->data_state = 0;
  // No reply belongs to this open yet: a failure before its greeting must
  // not hand on the previous connection's last line.
  s->reply_line[0] = '\0';
  s->reply_line_length = 0;

  AddressList list = {};
  if (dotted != INADDR_NONE) {
    list.address[0] = uint32_t(dotted);
    list.count = 1;
    ConnectLoop(s, list);
    return TRUE;
  }
  CopyBounded(s->host_name, sizeof s->host_name, host);
  if (g_ftplink.stack_kind == 1) {
    HANDLE task = WSAAsyncGetHostByName(s->hidden_window, WM_FTPLOOKUP_DONE, s->host_name, s->host_entry,
                                        sizeof s->host_entry);
    if (!task) {
      OpenFailed(s, FTPERR_LOOKUP_FAILED, 0);
      return TRUE;
    }
    s->lookup_task = task;
    return TRUE;
  }
  hostent* entry = LookUpHostQuietly(s->host_name);
  if (!entry) {
    OpenFailed(s, FTPERR_HOST_UNKNOWN, 0);
    return TRUE;
  }
  AddressListFromHost(entry, &list);
  ConnectLoop(s, list);
  return TRUE;
}

void OnLookupDone(FtpSession* s, LPARAM lParam) {
  s->lookup_task = 0;
  if (s->abort_mark) {
    s->command_state = FTPCMD_NONE;
    return;
  }
  WORD error = WSAGETASYNCERROR(lParam);
  if (error == WSAENOBUFS) {
    // The stack asks for more room than it had: try again when the entry
    // fits the record's buffer.
    WORD needed = WSAGETASYNCBUFLEN(lParam);
    HANDLE task = 0;
    if (needed <= sizeof s->host_entry)
      task = WSAAsyncGetHostByName(s->hidden_window, WM_FTPLOOKUP_DONE, s->host_name, s->host_entry,
                                   sizeof s->host_entry);
    if (task) {
      s->lookup_task = task;
      return;
    }
    OpenFailed(s, FTPERR_LOOKUP_FAILED, 0);
    return;
  }
  if (error) {
    OpenFailed(s, FTPERR_HOST_UNKNOWN, 0);
    return;
  }
  AddressList list = {};
  AddressListFromHost(reinterpret_cast<const hostent*>(s->host_entry), &list);
  ConnectLoop(s, list);
}

void OnConnectNotice(FtpSession* s, WORD event, WORD error) {
  if (event & FD_CLOSE) {
    OpenFailed(s, FTPERR_NOT_CONNECTED, 0);
    return;
  }
  if (!(event & (FD_CONNECT | FD_WRITE))) return;
  s->command_state = FTPCMD_NONE;
  if (!ReturnControlToIdle(s)) {
    OpenFailed(s, FTPERR_ASYNC_SELECT, 0);
    return;
  }
  // A refused connect carries its error; check the socket's own error too.
  int pending = 0;
  int length = sizeof pending;
  if (error || getsockopt(s->control_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length) != 0 ||
      pending != 0) {
    OpenFailed(s, FTPERR_CONNECT_FAILED, 0);
    return;
  }
  DrainReceiveBuffer(s);
  WORD greeting = ReadReplyWithin(s, Now());
  SendVerbose(s, s->reply_line);
  if (greeting == 2) {
    s->connect_phase = FTPCONN_CONNECTED;
    PostCompletion(s, 0, s->login_mode ? reinterpret_cast<LPARAM>(s) : 0);
    return;
  }
  OpenFailed(s, greeting == 0 ? FTPERR_NO_GREETING : FTPERR_CONNECT_FAILED, ReplyLineParam(s));
}

// The blocking open (FTPOPENCONNECTION), the connection query and the
// address list of a host entry.
#include <cstring>

#include "control_side.h"

void AddressListFromHost(const hostent* host, AddressList* list) {
  list->count = 0;
  if (!host || !host->h_addr_list || host->h_length != 4) return;
  for (int i = 0; host->h_addr_list[i] && list->count < FTP_MAX_ADDRESSES; ++i) {
    uint32_t address;
    std::memcpy(&address, host->h_addr_list[i], sizeof address);
    list->address[list->count++] = address;
  }
}

namespace {

// Connects one socket to one address, waiting for a pending connect at most
// the time-out. 0 = connected; 1004 refused or timed out (socket closed);
// -1 = failed at once, try the next address (socket closed); 1007/1008.
int ConnectOne(FtpSession* s, uint32_t address, SOCKET* out) {
  SOCKET sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock == INVALID_SOCKET) return FTPERR_SOCKET;
  u_long on = 1;
  if (ioctlsocket(sock, FIONBIO, &on) != 0) {
    closesocket(sock);
    return FTPERR_SOCKET_OPTION;
  }
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(s->port);
  to.sin_addr.s_addr = address;
  if (connect(sock, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    *out = sock;
    return 0;
  }
  if (WSAGetLastError() != WSAEWOULDBLOCK) {
    closesocket(sock);
    return -1;
  }
  // A refused connect shows as a pending error, not as a connection.
  int pending = 0;
  int length = sizeof pending;
  if (!WaitWritable(sock, Now()) ||
      getsockopt(sock, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length) != 0 || pending != 0) {
    closesocket(sock);
    return FTPERR_CONNECT_FAILED;
  }
  *out = sock;
  return 0;
}

}  // namespace

FtpResult FTPOPENCONNECTION(FtpHandle h, LPCSTR host, int) {
  if (!host || !host[0]) return FTPERR_BAD_ARGUMENT;
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  if (IsConnected(s)) return FTPERR_ALREADY_CONNECTED;
  if (IsBusy(s)) return FTPERR_BUSY;  // an asynchronous open is looking the host up
  s->abort_mark = 0;

  AddressList list = {};
  unsigned long dotted = inet_addr(host);
  if (dotted != INADDR_NONE) {
    list.address[0] = uint32_t(dotted);
    list.count = 1;
  } else {
    hostent* entry = LookUpHostQuietly(host);
    if (!entry) return FTPERR_HOST_UNKNOWN;
    AddressListFromHost(entry, &list);
  }

  SOCKET sock = INVALID_SOCKET;
  int result = FTPERR_CONNECT_FAILED;
  for (int i = 0; i < list.count; ++i) {
    result = ConnectOne(s, list.address[i], &sock);
    if (result != -1) break;
    result = FTPERR_CONNECT_FAILED;
  }
  if (result != 0) return FtpResult(result);

  s->control_socket = sock;
  s->connect_phase = FTPCONN_CONNECTED;
  s->command_state = FTPCMD_NONE;
  if (!ReturnControlToIdle(s)) {
    CloseControlSocketNow(s);
    return FTPERR_ASYNC_SELECT;
  }
  DrainReceiveBuffer(s);

  // The greeting is this open's reply: read it here, so that the next
  // command never takes it for its own.
  WORD greeting = ReadReplyWithin(s, Now());
  SendVerbose(s, s->reply_line);
  if (greeting == 2) return 0;
  CloseControlSocketNow(s);
  return greeting == 0 ? FTPERR_NO_GREETING : FTPERR_CONNECT_FAILED;
}

FtpResult FTPQUERYCONN(FtpHandle h) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  if (!IsConnected(s)) return FTPERR_NOT_CONNECTED;
  return IsWritableNow(s->control_socket) ? 0 : FTPERR_NOT_CONNECTED;
}

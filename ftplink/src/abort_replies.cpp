// Telling the server to stop: ABOR, the data connection dropped, and the
// replies it owes read as they come (one or two, never a wait for a reply
// that will not come beyond the time-out).
#include "data_side.h"

namespace {

// ABOR's reply when no transfer was in progress.
constexpr WORD kAbortNothingMoving = 225;

// The data connection is reset rather than closed gracefully, so that the
// server stops sending at once.
void DropDataConnection(FtpSession* s) {
  if (s->data_socket == INVALID_SOCKET) return;
  DWORD start = Now();
  BOOL dont_linger = FALSE;
  while (setsockopt(s->data_socket, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&dont_linger),
                    sizeof dont_linger) == SOCKET_ERROR &&
         WSAGetLastError() == WSAEINPROGRESS && !TimeoutPassed(start)) {
  }
  CloseDataSocketNow(s);
  s->data_state = 0;
}

}  // namespace

void AbortOnServer(FtpSession* s, WORD control_state) {
  if (!IsConnected(s)) {
    DropDataConnection(s);
    return;
  }
  int owed = 1;  // ABOR's own reply
  if (control_state == FTPSOCK_AWAIT_PORT || control_state == FTPSOCK_AWAIT_REPLY) ++owed;
  if ((s->transfer_flags & FTPXFER_COMMAND_SENT) && !(s->transfer_flags & FTPXFER_FINAL)) ++owed;
  DWORD start = Now();
  static const char kAbort[] = "ABOR\r\n";
  bool sent = SendAll(s, s->control_socket, kAbort, int(sizeof kAbort - 1), start);
  DropDataConnection(s);
  if (!sent) return;
  int read = 0;
  while (read < owed && IsConnected(s)) {
    WORD reply_class = ReadReplyWithin(s, start);
    if (reply_class == 0) break;
    SendVerbose(s, s->reply_line);
    if (reply_class == 1) continue;  // a late 1xx of the data command is not one of them
    ++read;
    // 225 is ABOR's own answer when the server had no transfer to stop: it
    // closed the data connection (or stopped connecting it) before any
    // data moved, and the data command (or PORT) gets no reply of its own.
    // ABOR's reply is the last one the server sends.
    if (s->reply_code == kAbortNothingMoving) break;
  }
}

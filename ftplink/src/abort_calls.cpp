// Stopping a running operation: FTPABORT ends it and the connection,
// FTPCANCEL ends it and keeps the connection for further commands. Neither
// posts a notice; handlers that would run later find the abort mark.
#include "data_side.h"

namespace {

// An asynchronous open under way is simply dropped.
void DropOpen(FtpSession* s) {
  CancelLookup(s);
  CloseControlSocketNow(s);
  s->abort_mark = 1;
  ResetDataSide(s);
  s->control_state = 0;
  s->control_event_mask = 0;
  s->connect_phase = FTPCONN_NONE;
  CancelLoginContinuation(s);
}

// Not connected: nothing to tell a server, but nothing may stay open either.
void ResetUnconnected(FtpSession* s) {
  ResetDataSide(s);
  s->control_state = 0;
  s->connect_phase = FTPCONN_NONE;
  CancelLoginContinuation(s);
}

bool OperationRuns(const FtpSession* s) {
  return s->command_state != FTPCMD_NONE || s->data_socket != INVALID_SOCKET || s->local_file;
}

}  // namespace

BOOL FTPABORT(FtpHandle h) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FALSE;
  if (s->command_state == FTPCMD_OPEN) {
    if (s->connect_phase == FTPCONN_CONNECTED) SendQuitNoReply(s);
    DropOpen(s);
    return TRUE;
  }
  if (!IsConnected(s)) {
    ResetUnconnected(s);
    return FALSE;
  }
  if (OperationRuns(s)) {
    AbortOnServer(s, s->control_state);
    s->abort_mark = 1;
  }
  ResetDataSide(s);
  if (IsConnected(s)) SendQuitNoReply(s);
  CloseControlSocketNow(s);
  s->control_state = 0;
  s->control_event_mask = 0;
  s->connect_phase = FTPCONN_NONE;
  CancelLoginContinuation(s);
  return TRUE;
}

BOOL FTPCANCEL(FtpHandle h) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FALSE;
  if (s->command_state == FTPCMD_OPEN) {
    // A connected open is about to report; it is no longer cancelled.
    if (s->connect_phase == FTPCONN_CONNECTED) return FALSE;
    DropOpen(s);
    return TRUE;
  }
  if (!IsConnected(s)) {
    ResetUnconnected(s);
    return FALSE;
  }
  // No control-socket event is handled while the operation is stopped.
  WORD state = s->control_state;
  SelectControl(s, 0);
  s->control_state = FTPSOCK_IGNORE;
  if (OperationRuns(s)) {
    AbortOnServer(s, state);
    s->abort_mark = 1;
  }
  ResetDataSide(s);
  CancelLoginContinuation(s);
  if (IsConnected(s)) ReturnControlToIdle(s);
  return TRUE;
}

// FTPCLOSECONNECTION: QUIT without waiting for its reply, then both sockets
// and the local file are closed at once.
#include "control_side.h"
#include "data_side.h"

FtpResult FTPCLOSECONNECTION(FtpHandle h, int) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  if (!IsConnected(s)) return FTPERR_NOT_OPEN;
  // Whatever runs on the data side ends here: timer, data socket, local file.
  ResetDataSide(s);
  // A login whose open is still connecting ends here too, without its
  // notice, so that the session is free for the next open.
  CancelLoginContinuation(s);
  WSAAsyncSelect(s->control_socket, s->hidden_window, 0, 0);
  s->control_event_mask = 0;
  SendQuitNoReply(s);
  CloseControlSocketNow(s);
  s->connect_phase = FTPCONN_NONE;
  s->command_state = FTPCMD_NONE;
  s->control_state = 0;
  s->data_state = 0;
  s->control_event_mask = 0;
  s->data_event_mask = 0;
  s->busy_mark = 0;
  // A caller that wants the lost-connection notice on its next connection
  // sets it again.
  s->lostconn_window = 0;
  s->lostconn_msg = 0;
  return 0;
}

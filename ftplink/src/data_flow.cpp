// The flow of a transfer or listing: when its data may move, how it ends
// (data ended and final reply read), and the clean-up shared by every end.
#include "data_side.h"

bool SelectDataRetrying(FtpSession* s, long events) {
  DWORD start = Now();
  for (;;) {
    if (SelectData(s, events)) return true;
    if (WSAGetLastError() != WSAEINPROGRESS || TimeoutPassed(start)) return false;
  }
}

void PauseDataNotices(FtpSession* s) {
  if (s->data_socket == INVALID_SOCKET) return;
  WSAAsyncSelect(s->data_socket, s->hidden_window, 0, 0);
  s->data_event_mask = 0;
}

void StartDataFlow(FtpSession* s) {
  const WORD needed = FTPXFER_ACCEPTED | FTPXFER_PRELIMINARY;
  if ((s->transfer_flags & needed) != needed || (s->transfer_flags & FTPXFER_DATA_DONE)) return;
  if (s->data_socket == INVALID_SOCKET || !IsDataCommand(s->command_state)) return;
  if (IsUpload(s->command_state)) {
    // The selection reports the socket writable at once; the upload handler
    // takes it from there.
    if (!SelectDataRetrying(s, FD_WRITE | FD_CLOSE)) FailTransfer(s, FTPERR_ASYNC_SELECT, 0, true);
    return;
  }
  if (!SelectDataRetrying(s, FD_READ | FD_CLOSE)) {
    FailTransfer(s, FTPERR_ASYNC_SELECT, 0, true);
    return;
  }
  // Data that came before the reply is already waiting: read it now.
  g_ftp_commands[s->command_state].on_data(s, FD_READ, 0);
}

void OnDataEnded(FtpSession* s) {
  CloseDataSocketNow(s);
  s->data_state = 0;
  s->transfer_flags |= FTPXFER_DATA_DONE;
  if (s->command_state == FTPCMD_RETR) {
    FreezeTransferTime(s);
    CloseLocalFile(s);
  }
  if (s->transfer_flags & FTPXFER_FINAL) CompleteTransfer(s);
}

void CompleteTransfer(FtpSession* s) {
  int command = s->command_state;
  bool control_lost = s->transfer_flags & FTPXFER_CONTROL_LOST;
  FtpResult result = 0;
  LPARAM lParam = 0;
  if (s->transfer_flags & FTPXFER_REFUSED) {
    result = FTPERR_TRANSFER_REFUSED;
    lParam = ReplyLineParam(s);
  } else if (command == FTPCMD_RETR) {
    lParam = LPARAM(SendStatistics(s));
  } else if (IsListing(command)) {
    lParam = LPARAM(s->list_size - s->list_space_left);
  } else if (IsUpload(command)) {
    result = FtpResult(s->upload_result);
  }
  ResetDataSide(s);
  if (IsConnected(s)) ReturnControlToIdle(s);
  PostCompletion(s, result, lParam);
  // The server closed the control connection right after its final reply:
  // the caller hears of it as of any idle connection's close.
  if (control_lost && s->lostconn_window)
    PostMessage(s->lostconn_window, s->lostconn_msg, FTPERR_NOT_CONNECTED, 0);
}

void FailTransfer(FtpSession* s, FtpResult result, LPARAM lParam, bool abort_server) {
  if (abort_server && IsConnected(s) && !(s->transfer_flags & FTPXFER_FINAL)) AbortOnServer(s, s->control_state);
  ResetDataSide(s);
  if (IsConnected(s)) ReturnControlToIdle(s);
  PostCompletion(s, result, lParam);
}

void ResetDataSide(FtpSession* s) {
  StopInactivityTimer(s);
  CloseDataSocketNow(s);
  CloseLocalFile(s);
  s->data_state = 0;
  s->data_event_mask = 0;
  s->command_state = FTPCMD_NONE;
  s->busy_mark = 0;
  s->transfer_flags = 0;
  s->reply_counter = 0;
  s->upload_result = 0;
  s->list_buffer = nullptr;
}

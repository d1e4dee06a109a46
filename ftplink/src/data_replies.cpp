// The replies to a data command (RETR, LIST, NLST, STOR, APPE): the
// preliminary 1xx lets the data move, the final reply decides the result.
// Every reply is handled when it comes, whatever the data is doing.
#include "data_side.h"

namespace {

// The server refused or failed the transfer before or after it began.
FtpResult RefusalResult(FtpSession* s, WORD reply_class) {
  bool begun = s->transfer_flags & FTPXFER_PRELIMINARY;
  if (reply_class == 4 && !begun) return FTPERR_SERVICE_UNAVAILABLE;
  if (reply_class == 4 || reply_class == 5) return FTPERR_TRANSFER_REFUSED;
  return FTPERR_UNEXPECTED_REPLY;
}

// The data command was accepted: a download opens its local file only now,
// so that a refused download leaves an existing file as it was.
bool BeginTransfer(FtpSession* s) {
  s->transfer_flags |= FTPXFER_PRELIMINARY;
  if (s->command_state == FTPCMD_RETR && !s->local_file) {
    if (FtpResult r = OpenLocalFile(s, s->local_name, true)) {
      FailTransfer(s, r, 0, true);
      return false;
    }
  }
  StartDataFlow(s);
  return IsDataCommand(s->command_state);
}

// The transfer has failed (a refusing reply, or the control connection
// lost): it ends now, unless a listing waits for the caller's next call,
// which then reports the failure kept for it.
void Refused(FtpSession* s, FtpResult result, LPARAM lParam) {
  s->transfer_flags |= FTPXFER_FINAL | FTPXFER_REFUSED;
  if (IsListing(s->command_state) && !s->busy_mark) {
    s->upload_result = WORD(result);
    return;
  }
  FailTransfer(s, result, lParam, false);
}

// One reply of an upload: 1xx first, then the final 2xx; a third is out of
// sequence. False when the transfer has ended.
bool UploadReply(FtpSession* s, WORD reply_class) {
  if (s->reply_counter >= 2) {
    FailTransfer(s, FTPERR_REPLY_SEQUENCE, 0, false);
    return false;
  }
  if (s->reply_counter == 0) {
    if (reply_class != 1) {
      Refused(s, RefusalResult(s, reply_class), ReplyLineParam(s));
      return false;
    }
    s->reply_counter = 1;
    return BeginTransfer(s);
  }
  if (reply_class != 2) {
    // A second preliminary reply is out of place as much as a failure is.
    Refused(s, RefusalResult(s, reply_class), ReplyLineParam(s));
    return false;
  }
  s->reply_counter = 2;
  s->transfer_flags |= FTPXFER_FINAL;
  if (s->transfer_flags & FTPXFER_DATA_DONE) {
    CompleteTransfer(s);
    return false;
  }
  if (s->data_state == FTPSOCK_CLOSING) {
    // Everything was sent and the server has confirmed it: no need to wait
    // for its side of the data connection to close.
    OnDataEnded(s);
    return false;
  }
  return true;
}

// One reply of a download or listing. A 2xx without a preliminary reply
// both starts and ends it (the data may still be on its way).
bool ReceiveReply(FtpSession* s, WORD reply_class) {
  if (s->transfer_flags & FTPXFER_FINAL) return true;  // after the final reply: only shown
  if (reply_class == 1) {
    if (s->transfer_flags & FTPXFER_PRELIMINARY) return true;
    s->reply_counter = 1;
    return BeginTransfer(s);
  }
  if (reply_class != 2) {
    Refused(s, RefusalResult(s, reply_class), ReplyLineParam(s));
    return IsDataCommand(s->command_state);
  }
  s->reply_counter = 2;
  s->transfer_flags |= FTPXFER_FINAL;
  if (!(s->transfer_flags & FTPXFER_PRELIMINARY) && !BeginTransfer(s)) return false;
  if (s->transfer_flags & FTPXFER_DATA_DONE) {
    CompleteTransfer(s);
    return false;
  }
  return IsDataCommand(s->command_state);
}

// True when the control connection has something to read now: bytes left
// in the receive buffer, or on the socket (its close included).
bool ControlInputWaiting(FtpSession* s) {
  if (s->bytes_left) return true;
  if (!IsConnected(s)) return false;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s->control_socket, &readable);
  timeval now = {0, 0};
  return select(0, &readable, nullptr, nullptr, &now) != 0;  // a failure: the read reports it
}

}  // namespace

void OnTransferReplies(FtpSession* s, WORD event, WORD error) {
  if (s->abort_mark) return;
  if (!(event & (FD_READ | FD_CLOSE))) return;
  if (!IsDataCommand(s->command_state)) return;
  // A reply that came in pieces was read to its end inside an earlier
  // notice, and the stack announced the later piece meanwhile: that notice
  // finds nothing. Waiting here for the next reply would stop the data,
  // which the server must finish before it sends that reply.
  if (!error && !(event & FD_CLOSE) && !ControlInputWaiting(s)) return;
  NoteActivity(s);
  bool upload = IsUpload(s->command_state);
  for (;;) {
    // A close may come with replies still unread (a 426 just before it):
    // they are read first, and only a read that finds nothing is the loss.
    WORD reply_class = error ? 0 : ReadReplyWithin(s, Now());
    if (reply_class == 0) {
      if ((s->transfer_flags & FTPXFER_FINAL) && !(s->transfer_flags & FTPXFER_REFUSED)) {
        // The result is known; the data may still finish.
        s->transfer_flags |= FTPXFER_CONTROL_LOST;
        CloseControlSocketNow(s);
        if (s->transfer_flags & FTPXFER_DATA_DONE) CompleteTransfer(s);
        return;
      }
      CloseControlSocketNow(s);
      Refused(s, FTPERR_NOT_CONNECTED, 0);
      return;
    }
    SendVerbose(s, s->reply_line);
    bool going_on = upload ? UploadReply(s, reply_class) : ReceiveReply(s, reply_class);
    // Replies that came in one piece are all handled now: no further notice
    // comes for bytes already taken from the socket.
    if (!going_on || s->bytes_left == 0 || !IsConnected(s)) return;
  }
}

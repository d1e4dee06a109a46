// Asynchronous commands (USER, CWD, PWD, QUIT): sent at once, their reply
// arrives as a control-socket notice and ends in one completion notice.
#include <cstring>

#include "control_side.h"

namespace {

// The checks every asynchronous command makes before it sends; a failure is
// posted at once with lParam 0 and leaves the session as it was.
FtpSession* StartAsync(FtpHandle h, HWND hwnd, UINT msg) {
  FtpSession* s = SessionFromHandle(h);
  FtpResult refused = 0;
  // The null test comes first because the other two read the session.
  if (!s)
    refused = FTPERR_BAD_HANDLE;
  else if (!IsConnected(s))
    refused = FTPERR_NOT_CONNECTED;
  else if (IsBusy(s))
    refused = FTPERR_BUSY;
  if (refused) {
    PostMessage(hwnd, msg, WPARAM(refused), 0);
    return nullptr;
  }
  return s;
}

// The window, message and command state are stored before the send, because the reply handler is
// chosen by the state and reports to that window. A failed send ends here with its own completion
// notice.
void Send(FtpSession* s, int16_t index, HWND hwnd, UINT msg, const char* word, const char* argument) {
  s->completion_window = hwnd;
  s->completion_msg = WORD(msg);
  s->command_state = index;
  // A mark left by an earlier abort would make OnCommandReply drop this command's reply without a
  // notice.
  s->abort_mark = 0;
  FtpResult sent = SendAsync(s, word, argument, FTPSOCK_AWAIT_REPLY);
  if (sent == 0) return;
  s->command_state = FTPCMD_NONE;
  // A QUIT that could not be sent still ends the connection, as its reply would have done.
  if (index == FTPCMD_QUIT) {
    CloseDataSocketNow(s);
    CloseControlSocketNow(s);
  }
  PostCompletion(s, sent, 0);
}

// Ends a handler with its one notice.
void Finish(FtpSession* s, FtpResult result, LPARAM lParam) {
  // The session is released before the notice is posted, so a caller that reacts to it can start
  // the next command.
  s->command_state = FTPCMD_NONE;
  PostCompletion(s, result, lParam);
}

// A reply of an unexpected class: drop what else came with it. An abort
// found meanwhile ends the command without a notice.
bool DrainUnlessAborted(FtpSession* s) {
  DrainReceiveBuffer(s);
  if (!s->abort_mark) return true;
  s->data_state = 0;
  s->command_state = FTPCMD_NONE;
  return false;
}

}  // namespace

// The return value is TRUE even on refusal; the outcome comes only with the message. An empty name
// is reported before the handle is looked at.
BOOL ASYNCFTPSENDUSERNAME(FtpHandle h, LPCSTR user, HWND hwnd, UINT msg) {
  if (!user || !user[0]) {
    PostMessage(hwnd, msg, FTPERR_EMPTY_USER, 0);
    return TRUE;
  }
  FtpSession* s = StartAsync(h, hwnd, msg);
  if (!s) return TRUE;
  if (!IsSafeCommandText(user) || !CopyBounded(s->user, sizeof s->user, user)) {
    PostMessage(hwnd, msg, FTPERR_BAD_ARGUMENT, 0);
    return TRUE;
  }
  Send(s, FTPCMD_USER, hwnd, msg, "USER", s->user);
  return TRUE;
}

BOOL ASYNCFTPCWD(FtpHandle h, LPCSTR directory, HWND hwnd, UINT msg) {
  FtpSession* s = StartAsync(h, hwnd, msg);
  if (!s) return TRUE;
  if (!IsSafeCommandText(directory) || !CopyBounded(s->argument_text, sizeof s->argument_text, directory)) {
    PostMessage(hwnd, msg, FTPERR_BAD_ARGUMENT, 0);
    return TRUE;
  }
  // A null or empty directory still goes with its blank: "CWD ".
  Send(s, FTPCMD_CWD, hwnd, msg, s->argument_text[0] ? "CWD" : "CWD ", s->argument_text);
  return TRUE;
}

BOOL ASYNCFTPPWD(FtpHandle h, HWND hwnd, UINT msg) {
  FtpSession* s = StartAsync(h, hwnd, msg);
  if (s) Send(s, FTPCMD_PWD, hwnd, msg, "PWD", nullptr);
  return TRUE;
}

// The sockets stay open until the reply or a close arrives; AsyncCloseReply then closes them.
BOOL ASYNCFTPCLOSECONNECTION(FtpHandle h, HWND hwnd, UINT msg) {
  FtpSession* s = StartAsync(h, hwnd, msg);
  if (s) Send(s, FTPCMD_QUIT, hwnd, msg, "QUIT", nullptr);
  return TRUE;
}

// Reads the whole reply within this one notice, then hands it to the command's handler. Notices
// are cut to FD_CLOSE first, so the rest of the reply raises no further read notice.
void OnCommandReply(FtpSession* s, WORD event, WORD error) {
  if (!(event & (FD_READ | FD_CLOSE))) return;
  s->control_state = FTPSOCK_IDLE;
  SelectControl(s, FD_CLOSE);
  // The reply stays unread here; the next command discards pending input before it sends.
  if (s->abort_mark) {
    s->data_state = 0;
    s->command_state = FTPCMD_NONE;
    return;
  }
  // The state indexes the command table, so a value outside it, such as no command, ends here.
  if (s->command_state < 0 || s->command_state >= FTPCMD_COUNT) return;
  FtpReplyHandler handler = g_ftp_commands[s->command_state].on_reply;
  FtpResult result = 0;
  if (event & FD_CLOSE) {
    // The server has closed: take a reply that it sent before closing,
    // then the connection is gone.
    if (ReadReplyWithin(s, Now()) == 0) result = FTPERR_NOT_CONNECTED;
    SendVerbose(s, s->reply_line);
    CloseControlSocketNow(s);
  } else if (error) {
    // Nothing is read, so reply_class keeps the 0 that SendAsync stored.
    result = FTPERR_NOT_CONNECTED;
  } else {
    ReadReplyWithin(s, Now());
    SendVerbose(s, s->reply_line);
  }
  if (handler)
    handler(s, result);
  else
    s->command_state = FTPCMD_NONE;
}

// Closes everything whatever the reply says; the result only tells the caller how it went. The
// notice's lParam points into the session's own reply line, which the next asynchronous command
// empties.
void AsyncCloseReply(FtpSession* s, FtpResult result) {
  CloseDataSocketNow(s);
  CloseControlSocketNow(s);
  s->connect_phase = FTPCONN_NONE;
  s->control_event_mask = 0;
  s->data_event_mask = 0;
  s->control_state = 0;
  s->data_state = 0;
  s->busy_mark = 0;
  Finish(s, result, reinterpret_cast<LPARAM>(s->reply_line));
}

// Shared by USER, PASS and ACCT. The codes asking for a password or an account are passed on as
// the result, so the caller knows what to send next. Of the refusals, 530 becomes
// FTPERR_LOGIN_REFUSED, while 500 becomes FTPERR_NEGATIVE_REPLY.
void LoginReply(FtpSession* s, FtpResult result) {
  LPARAM line = reinterpret_cast<LPARAM>(s->reply_line);
  if (result) {
    Finish(s, result, line);
    return;
  }
  if (s->reply_class == 2) {
    Finish(s, 0, line);
    return;
  }
  if (!DrainUnlessAborted(s)) return;
  FtpResult mapped;
  if (s->reply_class == 0)
    mapped = FTPERR_NOT_CONNECTED;
  else if (s->reply_code == FTPRES_NEED_PASSWORD || s->reply_code == FTPRES_NEED_ACCOUNT)
    mapped = FtpResult(s->reply_code);
  else if (s->reply_code == 421)
    mapped = FTPERR_SERVICE_UNAVAILABLE;
  else if (s->reply_code == 530)
    mapped = FTPERR_LOGIN_REFUSED;
  else
    mapped = FTPERR_NEGATIVE_REPLY;
  Finish(s, mapped, line);
}

// The caller gets the raw reply line, with the directory still inside it. Replies of class 1 and 3
// are drained and then reported as success.
void PwdReply(FtpSession* s, FtpResult result) {
  LPARAM line = reinterpret_cast<LPARAM>(s->reply_line);
  if (result) {
    Finish(s, result, line);
    return;
  }
  FtpResult mapped = 0;
  switch (s->reply_class) {
    case 0:
      mapped = FTPERR_NOT_CONNECTED;
      break;
    case 2:
      break;
    case 1:
    case 3:
      if (!DrainUnlessAborted(s)) return;
      break;
    case 4:
      mapped = FTPERR_SERVICE_UNAVAILABLE;
      break;
    default:
      mapped = FTPERR_NEGATIVE_REPLY;
      break;
  }
  // A reply taken along with the server's close leaves no connection to mark idle.
  if (IsConnected(s)) s->control_state = FTPSOCK_IDLE;
  Finish(s, mapped, line);
}

// The reply class decides, and the incoming result stands only for classes 1 to 3. A lost
// connection still reports correctly, since class 0 maps to the same error. For example, 450 gives
// FTPERR_SERVICE_UNAVAILABLE and 550 gives FTPERR_NEGATIVE_REPLY. The notice carries no reply
// line.
void CwdReply(FtpSession* s, FtpResult result) {
  FtpResult mapped = result;
  switch (s->reply_class) {
    case 0:
      mapped = FTPERR_NOT_CONNECTED;
      break;
    case 2:
      break;
    case 4:
      mapped = FTPERR_SERVICE_UNAVAILABLE;
      break;
    case 1:
    case 3:
      if (!DrainUnlessAborted(s)) return;
      break;
    default:
      if (!DrainUnlessAborted(s)) return;
      mapped = FTPERR_NEGATIVE_REPLY;
      break;
  }
  Finish(s, mapped, 0);
}

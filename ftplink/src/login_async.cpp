// ASYNCFTPLOGIN: an asynchronous open to the session's own window, then, in
// its continuation, USER, PASS and ACCT as the server asks for them, and one
// completion notice to the caller whatever happens.
#include <cstring>

#include "login_steps.h"

namespace {

bool FitsLoginField(const char* text) {
  return !text || (std::strlen(text) < FTP_LOGIN_TEXT_SIZE && IsSafeCommandText(text));
}

void WipeSecrets(FtpSession* s) {
  std::memset(s->password, 0, sizeof s->password);
  std::memset(s->account, 0, sizeof s->account);
}

void PostLogin(FtpSession* s, FtpResult result, LPARAM lParam) {
  s->login_mode = 0;
  WipeSecrets(s);
  PostMessage(s->login_window, s->login_msg, WPARAM(result), lParam);
}

}  // namespace

BOOL ASYNCFTPLOGIN(FtpHandle h, LPCSTR host, LPCSTR user, LPCSTR password, LPCSTR account, HWND hwnd, UINT msg) {
  if (!host || !host[0] || !user || !user[0]) return FALSE;
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FALSE;
  if (std::strlen(host) >= FTP_HOST_SIZE) return FALSE;
  if (!FitsLoginField(user) || !FitsLoginField(password) || !FitsLoginField(account)) return FALSE;
  // The session must be free for a login of its own; the caller still gets
  // its one notice.
  if (IsConnected(s)) {
    PostMessage(hwnd, msg, FTPERR_ALREADY_CONNECTED, 0);
    return TRUE;
  }
  if (IsBusy(s)) {
    PostMessage(hwnd, msg, FTPERR_BUSY, 0);
    return TRUE;
  }
  CopyBounded(s->host_name, sizeof s->host_name, host);
  CopyBounded(s->user, sizeof s->user, user);
  CopyBounded(s->password, sizeof s->password, password);
  CopyBounded(s->account, sizeof s->account, account);
  s->login_window = hwnd;
  s->login_msg = WORD(msg);
  s->login_mode = 1;
  if (!ASYNCFTPOPENCONNECTION(h, host, s->hidden_window, WM_FTPLOGIN_STEP)) {
    s->login_mode = 0;
    WipeSecrets(s);
    return FALSE;
  }
  return TRUE;
}

void OnLoginStep(FtpSession* s, WPARAM wParam) {
  // After FTPABORT or FTPCANCEL the login is over and says nothing more.
  if (!s->login_mode) return;
  if (s->abort_mark) {
    s->login_mode = 0;
    WipeSecrets(s);
    return;
  }
  FtpResult opened = FtpResult(wParam);
  FtpResult result;
  if (!IsConnected(s)) {
    result = opened ? opened : FtpResult(FTPERR_NOT_CONNECTED);
  } else if (opened == 0) {
    result = SendUser(s, s->user);
    if (result == FTPRES_NEED_PASSWORD) result = SendPassword(s, s->password);
    if (result == FTPRES_NEED_ACCOUNT) result = SendAccount(s, s->account);
    if (result == 0) {
      PostLogin(s, 0, 0);
      return;
    }
    SendQuitNoReply(s);
    CloseControlSocketNow(s);
  } else {
    if (s->connect_phase == FTPCONN_CONNECTED) SendQuitNoReply(s);
    CloseControlSocketNow(s);
    result = opened;
  }
  PostLogin(s, result, ReplyLineParam(s));
}

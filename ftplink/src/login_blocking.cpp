// The blocking login commands USER, PASS and ACCT; the server's 331 and 332
// are passed through so that the caller sends the password or account next.
#include "login_steps.h"

namespace {

// The exchange of one login command; the reply decides the result.
struct LoginStep {
  int16_t index;
  const char* word;
  const char* empty_word;  // sent for an empty text: "USER" alone, "PASS " and "ACCT " with their blank
  WORD passed_through;     // the 3xx code handed back as it is (331 or 332)
};

FtpResult RunLoginStep(FtpSession* s, const LoginStep& step, const char* text) {
  if (!IsConnected(s)) return FTPERR_NOT_CONNECTED;
  if (s->command_state != FTPCMD_NONE || s->busy_mark) return FTPERR_BUSY;
  bool empty = !text || !text[0];
  const char* word = empty ? step.empty_word : step.word;
  if (empty) text = nullptr;
  if (!FitsCommand(word, text)) return FTPERR_BAD_ARGUMENT;
  // A mark left by an earlier FTPABORT or FTPCANCEL is not an abort of this
  // exchange.
  bool aborted_before = s->abort_mark != 0;
  s->command_state = step.index;
  WORD reply_class = SendAndWait(s, word, text);
  s->command_state = FTPCMD_NONE;
  if (step.index == FTPCMD_ACCT && s->abort_mark && !aborted_before) return FTPERR_ABORTED;
  if (reply_class == 0) return FTPERR_NOT_CONNECTED;
  if (reply_class == 2) return 0;
  DrainReceiveBuffer(s);
  if (s->reply_code == step.passed_through || (step.index == FTPCMD_USER && s->reply_code == FTPRES_NEED_ACCOUNT))
    return FtpResult(s->reply_code);
  if (s->reply_code == 421) return FTPERR_SERVICE_UNAVAILABLE;
  return FTPERR_LOGIN_REFUSED;
}

}  // namespace

FtpResult SendUser(FtpSession* s, const char* user) {
  return RunLoginStep(s, {FTPCMD_USER, "USER", "USER", FTPRES_NEED_PASSWORD}, user);
}

FtpResult SendPassword(FtpSession* s, const char* password) {
  return RunLoginStep(s, {FTPCMD_PASS, "PASS", "PASS ", FTPRES_NEED_ACCOUNT}, password);
}

FtpResult SendAccount(FtpSession* s, const char* account) {
  return RunLoginStep(s, {FTPCMD_ACCT, "ACCT", "ACCT ", FTPRES_NEED_PASSWORD}, account);
}

FtpResult FTPSENDUSERNAME(FtpHandle h, LPCSTR user) {
  FtpSession* s = SessionFromHandle(h);
  return s ? SendUser(s, user) : FtpResult(FTPERR_BAD_HANDLE);
}

FtpResult FTPSENDPASSWORD(FtpHandle h, LPCSTR password) {
  FtpSession* s = SessionFromHandle(h);
  return s ? SendPassword(s, password) : FtpResult(FTPERR_BAD_HANDLE);
}

FtpResult FTPSENDACCOUNT(FtpHandle h, LPCSTR account) {
  FtpSession* s = SessionFromHandle(h);
  return s ? SendAccount(s, account) : FtpResult(FTPERR_BAD_HANDLE);
}

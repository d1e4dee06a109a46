// The caller's notices: completion (posted), verbose text (sent, valid only
// during the call).
#include "session.h"

void SendVerbose(FtpSession* s, const char* text) {
  if (!s->verbose_switch || !s->verbose_window || !text || !text[0]) return;
  SendMessage(s->verbose_window, s->verbose_msg, 0, reinterpret_cast<LPARAM>(text));
}

void PostCompletion(FtpSession* s, FtpResult result, LPARAM lParam) {
  PostMessage(s->completion_window, s->completion_msg, WPARAM(result), lParam);
}

LPARAM ReplyLineParam(FtpSession* s) {
  return s->reply_line[0] ? reinterpret_cast<LPARAM>(s->reply_line) : 0;
}

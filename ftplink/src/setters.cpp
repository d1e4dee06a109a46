// The setters: control port, verbose channel, lost-connection notice.
#include "control_side.h"

FtpResult FTPSETPORT(FtpHandle h, UINT port) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  // The port is refused once connected, since a new value could not affect the control connection
  // already open.
  if (IsConnected(s)) return FTPERR_ALREADY_CONNECTED;
  s->port = WORD(port);
  return 0;
}

FtpResult FTPSETVERBOSE(FtpHandle h, BOOL on, HWND hwnd, UINT msg) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  s->verbose_switch = on ? 1 : 0;
  s->verbose_window = hwnd;
  s->verbose_msg = WORD(msg);
  return 0;
}

// Replaces the earlier window and message; a null window turns the notice off, because IdleWatch
// posts only when one is set.
FtpResult FTPSETLOSTCONNMSG(FtpHandle h, HWND hwnd, UINT msg) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  s->lostconn_window = hwnd;
  s->lostconn_msg = WORD(msg);
  return 0;
}

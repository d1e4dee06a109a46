// FTPLINKWNDPROC, the procedure of every session's hidden window: routes
// socket notices by socket, the inactivity timer by window, lookups by task
// handle and login continuations by window.
#include "control_side.h"

namespace {

// The server closed an idle connection: tell the caller once. The socket
// stays until the caller closes or aborts the connection.
void IdleWatch(FtpSession* s, WORD event) {
  if (!(event & FD_CLOSE)) return;
  if (s->lostconn_window) PostMessage(s->lostconn_window, s->lostconn_msg, FTPERR_NOT_CONNECTED, 0);
}

void OnControlSocketEvent(FtpSession* s, WORD event, WORD error) {
  switch (s->control_state) {
    case FTPSOCK_CONNECTING:
      OnConnectNotice(s, event, error);
      break;
    case FTPSOCK_AWAIT_REPLY:
      OnCommandReply(s, event, error);
      break;
    case FTPSOCK_IDLE:
      IdleWatch(s, event);
      break;
    case FTPSOCK_CLOSING:
      CloseControlSocketNow(s);
      break;
    case FTPSOCK_AWAIT_PORT:
    case FTPSOCK_AWAIT_XFER_REPLY:
    case FTPSOCK_FINISHED:
    case FTPSOCK_AWAIT_STORE_REPLY:
      OnTransferControlEvent(s, event, error);
      break;
    default:
      break;
  }
}

}  // namespace

LRESULT FTPLINKWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_FTPSOCK_CONTROL:
      if (FtpSession* s = SessionFromControlSocket(SOCKET(wParam)))
        OnControlSocketEvent(s, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
      break;
    case WM_FTPSOCK_DATA:
      if (FtpSession* s = SessionFromDataSocket(SOCKET(wParam)))
        OnDataSocketEvent(s, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
      break;
    case WM_TIMER:
      if (FtpSession* s = SessionFromWindow(hwnd); s && wParam == hwnd) {
        KillTimer(hwnd, wParam);
        OnInactivityTimer(s);
      }
      break;
    case WM_FTPLOOKUP_DONE:
      if (FtpSession* s = SessionFromLookupTask(HANDLE(wParam))) OnLookupDone(s, lParam);
      break;
    case WM_FTPLOGIN_STEP:
      // The continuation belongs to the session of this window; its lParam
      // names the record, or is 0 for an open that failed before it began.
      if (FtpSession* s = SessionFromWindow(hwnd);
          s && (lParam == 0 || lParam == reinterpret_cast<LPARAM>(s)))
        OnLoginStep(s, wParam);
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

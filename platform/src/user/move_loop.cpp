// SC_MOVE by mouse: a small modal loop holding the capture, in which the
// window follows the mouse from where its caption was pressed until the
// button comes up. Other messages are dispatched meanwhile.
#include "user/screen_internal.h"

namespace win16::user {

void MoveWithMouse(HWND hwnd, POINT start) {
  auto w = FindWindowRecord(hwnd);
  if (!w || (w->style & WS_MAXIMIZE) || !KeyDown(VK_LBUTTON)) return;
  RECT origin = w->rect;
  HWND old = SetCapture(hwnd);
  for (bool done = false; !done && IsWindow(hwnd);) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(int16_t(msg.wParam)));
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      POINT pt{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
      ClientToScreen(msg.hwnd, &pt);
      int x = origin.left + pt.x - start.x, y = origin.top + pt.y - start.y;
      SetWindowPos(hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      done = msg.message == WM_LBUTTONUP;
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      SetWindowPos(hwnd, 0, origin.left, origin.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      done = true;
    } else if (!(msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) &&
               !(msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)) {
      DispatchMessage(&msg);
    }
  }
  if (GetCapture() == hwnd) {
    ReleaseCapture();
    if (old && IsWindow(old)) SetCapture(old);
  }
}

}  // namespace win16::user

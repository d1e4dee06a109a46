// What leaves with a window: it is hidden first (what it and its children
// covered is repainted, even where it clips them), the focus, activation,
// capture, caret and a menu loop it owns go elsewhere; at the very end its
// menus and its own DC are freed.
#include "gdi/dc.h"
#include "user/screen_internal.h"

namespace win16::user {

void OnWindowDestroying(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  if (ShownOnScreen(hwnd)) {
    Region before = VisibleRegion(hwnd, false, true);
    w->style &= ~DWORD(WS_VISIBLE);
    InvalidateScreen(before, hwnd);
  }
  OnMenuOwnerGone(hwnd);
  OnCaptureWindowGone(hwnd);
  OnCaretWindowGone(hwnd);
  OnFocusWindowGone(hwnd);
}

void OnWindowDestroyed(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  if (w->screen.menu && !(w->style & WS_CHILD)) DestroyMenu(w->screen.menu);
  if (w->screen.system_menu) DestroyMenu(w->screen.system_menu);
  w->screen.menu = w->screen.system_menu = 0;
  ForgetWindowDCs(hwnd);
}

}  // namespace win16::user

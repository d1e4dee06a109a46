// What a program asks of and sets on a window: whether it is one, its parent
// and task, finding top-level windows, showing, enabling and its text.
#include <strings.h>

#include <algorithm>

#include "core/core.h"
#include "user/window.h"

using namespace win16::user;

// Turns FALSE as soon as DestroyWindow begins, although the record can be found until the window
// is removed.
BOOL IsWindow(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !w->destroying ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // A pop-up or overlapped window has no parent, so its owner is given instead.
  return w->parent ? w->parent : w->owner;
}

HTASK GetWindowTask(HWND hwnd) { return WindowTask(hwnd); }

// Returns the topmost match. A null argument matches any window; class names compare without
// regard to case, titles exactly.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
  for (HWND hwnd : TopLevelWindows()) {
    auto w = FindWindowRecord(hwnd);
    if (!w) continue;
    if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    if (windowName && w->text != windowName) continue;
    return hwnd;
  }
  return 0;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  // The state before the change is the return value, and it also decides whether a message is due:
  // showing a window that is already visible sends nothing.
  BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (cmd == SW_HIDE)
    w->style &= ~DWORD(WS_VISIBLE);
  else
    w->style |= WS_VISIBLE;
  if (bool(was) != bool(w->style & WS_VISIBLE)) SendMessage(hwnd, WM_SHOWWINDOW, cmd != SW_HIDE, 0);
  return was;
}

// A window counts as visible only if its ancestors are too: a child with WS_VISIBLE inside a
// hidden parent gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64; ++depth) {
    auto w = FindWindowRecord(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return FALSE;
    hwnd = w->parent;
  }
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable)
    w->style &= ~DWORD(WS_DISABLED);
  else
    w->style |= WS_DISABLED;
  // Equal values mean a change: a window that was disabled (1) and is now enabled (1) gets
  // WM_ENABLE, while enabling one that was enabled (0 against 1) sends nothing.
  if (bool(was_disabled) == bool(enable)) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// The text goes through the window's procedure, so a class can keep or draw it in its own way.
void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text)); }

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Ended first, so a procedure that leaves the buffer alone yields an empty string.
  buffer[0] = 0;
  return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }


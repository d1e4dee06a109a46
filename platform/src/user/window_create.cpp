// CreateWindow with WM_NCCREATE and WM_CREATE, DestroyWindow of a window,
// its children and its owned windows.
#include <algorithm>

#include "core/task.h"
#include "user/classes.h"
#include "user/queue.h"
#include "user/window.h"

using namespace win16::user;

// Builds the record, enters it in the table and then lets the procedure accept or refuse the
// window through two messages.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param) {
  WIN16_REQUIRE_SESSION_LOCK("CreateWindow");
  auto cls = FindClass(className, hInstance);
  if (!cls) return 0;
  if (parent && !IsWindow(parent)) return 0;
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // The same argument is the parent of a child but the owner of any other window, so one of the
  // two fields is 0.
  w->parent = (style & WS_CHILD) ? parent : 0;
  w->owner = (style & WS_CHILD) ? 0 : parent;
  w->task = win16::core::CurrentTask();
  w->instance = hInstance;
  w->style = style;
  w->ex_style = exStyle;
  if (windowName && !IS_INTRESOURCE(windowName)) w->text = windowName;
  // A child has no menu; the argument carries its id instead.
  w->id = (style & WS_CHILD) ? WORD(menu) : 0;
  if (x == CW_USEDEFAULT) x = 0, y = 0;
  if (width == CW_USEDEFAULT) width = 400, height = 300;
  w->rect = MakeRect(x, y, x + width, y + height);
  w->client = MakeRect(0, 0, width, height);
  w->extra.assign(size_t(std::max(0, cls->wc.cbWndExtra)), 0);
  // The window must be in the table before the first message, since SendMessage looks it up by
  // handle.
  HWND hwnd = AddWindow(w);
  if (!hwnd) return 0;

  CREATESTRUCT cs{param, hInstance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  // A refusal here only takes the record out, without WM_DESTROY. A refusal of WM_CREATE, with -1,
  // goes through the full DestroyWindow.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
    RemoveWindow(hwnd);
    return 0;
  }
  if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // The procedure may have destroyed the window while it handled WM_CREATE.
  return IsWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE hInstance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, hInstance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  WIN16_REQUIRE_SESSION_LOCK("DestroyWindow");
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying) return FALSE;
  // Set before any message, so a nested DestroyWindow on the same handle returns FALSE. The record
  // stays in the table, and the messages below still reach the procedure.
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> guard(win16::core::TableLock());
    // A copy, because each child takes itself out of this list as it goes.
    kids = w->children;
  }
  for (HWND child : kids) DestroyWindow(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Owned pop-ups go with their owner.
  std::vector<HWND> owned;
  for (HWND top : TopLevelWindows()) {
    auto o = FindWindowRecord(top);
    if (o && o->owner == hwnd) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);
  // Timers and messages go before the handle is given up, so none is left naming a window that no
  // longer exists.
  DropTimersOf(hwnd);
  DropMessagesOf(hwnd);
  RemoveWindow(hwnd);
  return TRUE;
}

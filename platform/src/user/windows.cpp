// Windows: creation with WM_NCCREATE and WM_CREATE, destruction of a window
// and its children, window words, text and properties.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/handle_table.h"
#include "core/proc_table.h"
#include "core/task.h"
#include "user/classes.h"
#include "user/screen_internal.h"
#include "user/user_internal.h"

namespace win16::core {
namespace {

// Keeps the table from window handles to shared records and takes windows through their life.
// CreateWindowEx fills a record, AddWindow gives it a handle and links it to its parent, and only
// then do the creation messages go out. DestroyWindow sends the closing messages, takes children
// and owned windows along, and ends in RemoveWindow. TableLock guards the table and is recursive,
// so the helpers here may nest. The code here releases its own hold on it before it sends a
// message.
HandleTable<Window>& Windows() {
  static HandleTable<Window> windows{0x0010, 0xFFF0};
  return windows;
}

// Makes one key for both kinds of property name: the integer 5 becomes "#5", and "Icon" and "ICON"
// both become "ICON", so lookups ignore case.
std::string PropName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(WORD(uintptr_t(name)));
  std::string upper(name);
  // The cast matters because toupper is undefined for a negative char, which a letter above 127
  // can be.
  for (char& c : upper) c = char(toupper((unsigned char)c));
  return upper;
}

// The caller holds TableLock, as this edits the parent's child list. A window without a parent, or
// whose parent is gone from the table, needs nothing.
void Unlink(const std::shared_ptr<Window>& w) {
  if (!w->parent) return;
  auto parent = Windows().Get(w->parent);
  if (!parent) return;
  auto& kids = parent->children;
  kids.erase(std::remove(kids.begin(), kids.end(), w->handle), kids.end());
}

}  // namespace

// The shared pointer keeps the record usable after the lock is released, even if the window is
// removed meanwhile. A window under destruction is still found; IsWindow is the stricter test.
std::shared_ptr<Window> FindWindowRecord(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  return Windows().Get(hwnd);
}

HTASK WindowTask(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w ? w->task : 0;
}

// A window counts as its own descendant. The walk follows parents, not owners, and stops after 64
// steps so that a loop in the parent links cannot hang it.
bool IsSelfOrDescendant(HWND hwnd, HWND ancestor) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (int depth = 0; hwnd && depth < 64; ++depth) {
    if (hwnd == ancestor) return true;
    auto w = Windows().Get(hwnd);
    if (!w) return false;
    hwnd = w->parent;
  }
  return false;
}

// Returns a copy of the handles, so a caller may destroy windows while it goes through the list.
std::vector<HWND> TopLevelWindows() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  std::vector<HWND> top;
  for (auto& [handle, w] : Windows().items())
    if (!w->parent && !w->destroying && !IsDesktop(handle)) top.push_back(handle);
  return top;
}

void DestroyTaskWindows(HTASK task) {
  std::vector<HWND> mine;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    for (auto& [handle, w] : Windows().items())
      if (w->task == task && !w->parent) mine.push_back(handle);
  }
  // Runs outside the lock because DestroyWindow sends messages and changes the table being listed.
  // A window that already went with its owner is no longer found, and the call just returns FALSE.
  for (HWND hwnd : mine) DestroyWindow(hwnd);
  // Children of other tasks' windows that this task created.
  mine.clear();
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    for (auto& [handle, w] : Windows().items())
      if (w->task == task) mine.push_back(handle);
  }
  for (HWND hwnd : mine) DestroyWindow(hwnd);
}

void ResetWindows() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  Windows().Clear();
  ResetClasses();
}

HWND AddWindow(std::shared_ptr<Window> w) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  HWND hwnd = Windows().Add(w);
  // The handle is known only after Add, and it must be in the record before Unlink or
  // OnWindowAdded can rely on it.
  w->handle = hwnd;
  if (hwnd && w->parent) {
    auto parent = Windows().Get(w->parent);
    if (parent) parent->children.push_back(hwnd);
  }
  if (hwnd) OnWindowAdded(hwnd);
  return hwnd;
}

void RemoveWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto w = Windows().Get(hwnd);
  if (!w) return;
  Unlink(w);
  // Runs while the handle still finds its record, so the removal from the table comes last.
  OnWindowRemoved(hwnd);
  Windows().Remove(hwnd);
}

}  // namespace win16::core

using namespace win16::core;

// Returns 0 when the class is unknown, the parent is not a live window, no handle is left, or the
// window procedure refuses either creation message.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param) {
  auto cls = FindClass(className, hInstance);
  if (!cls) return 0;
  if (parent && !IsWindow(parent)) return 0;
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // The parent argument has two meanings: with WS_CHILD it is the parent, otherwise the owner. At
  // most one of the two fields is set.
  w->parent = (style & WS_CHILD) ? parent : 0;
  w->owner = (style & WS_CHILD) ? 0 : parent;
  w->task = CurrentTask();
  w->instance = hInstance;
  w->style = style;
  w->ex_style = exStyle;
  if (windowName && !IS_INTRESOURCE(windowName)) w->text = windowName;
  // The menu argument is a child's id but another window's menu, and as a menu it is kept only
  // when IsMenu accepts it.
  w->id = (style & WS_CHILD) ? WORD(menu) : 0;
  if (!(style & WS_CHILD) && menu && IsMenu(menu)) w->screen.menu = menu;
  PrepareNewWindow(*w, x, y, width, height);
  // A negative cbWndExtra counts as 0. These zeroed bytes are what GetWindowLong and GetWindowWord
  // reach with an index from 0 up.
  w->extra.assign(size_t(std::max(0, cls->wc.cbWndExtra)), 0);
  HWND hwnd = AddWindow(w);
  if (!hwnd) return 0;
  RecalcClientRect(hwnd);

  // Lives on this stack frame, so a window procedure may use the pointer only while it handles the
  // two messages below.
  CREATESTRUCT cs{param, hInstance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
    // A refused WM_NCCREATE takes the record out without WM_DESTROY, while a -1 from WM_CREATE
    // goes through the full DestroyWindow.
    RemoveWindow(hwnd);
    return 0;
  }
  if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // The procedure may have destroyed its own window during WM_CREATE, so the handle is tested
  // again before use and before it is returned.
  if (IsWindow(hwnd)) FinishNewWindow(hwnd);
  return IsWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE hInstance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, hInstance, param);
}

// The window gets WM_DESTROY before its children do, and WM_NCDESTROY after they are gone. Returns
// FALSE for an unknown window or one already being destroyed.
BOOL DestroyWindow(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying) return FALSE;
  OnWindowDestroying(hwnd);
  // Set before the first message, so a nested DestroyWindow from the handler returns at once and
  // IsWindow reports FALSE from here on.
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    // A copy is needed because each child's RemoveWindow erases it from this very list.
    kids = w->children;
  }
  for (HWND child : kids) DestroyWindow(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Owned pop-ups go with their owner.
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    for (HWND top : TopLevelWindows()) {
      auto o = FindWindowRecord(top);
      if (o && o->owner == hwnd) owned.push_back(top);
    }
  }
  for (HWND o : owned) DestroyWindow(o);
  DropTimersOf(hwnd);
  DropMessagesOf(hwnd);
  OnWindowDestroyed(hwnd);
  // Must stay last: after it the handle no longer finds a record, which the steps above may still
  // need.
  RemoveWindow(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !w->destroying ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  return w->parent ? w->parent : w->owner;
}

HTASK GetWindowTask(HWND hwnd) { return WindowTask(hwnd); }

// The class name is compared without regard to case, the title exactly. A null argument matches
// any window, and the first match in table order wins.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (HWND hwnd : TopLevelWindows()) {
    auto w = FindWindowRecord(hwnd);
    if (!w) continue;
    if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    if (windowName && w->text != windowName) continue;
    return hwnd;
  }
  return 0;
}

// A window is visible only if it and its ancestors all have WS_VISIBLE; owners are not looked at.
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
  // Equal values mean a real change: disabled and now enabled (1 and 1), or enabled and now
  // disabled (0 and 0). The bool casts let any nonzero enable count as 1.
  if (bool(was_disabled) == bool(enable)) SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text)); }

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves the caller an empty string even if the window procedure writes nothing.
  buffer[0] = 0;
  return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // A nonzero answer lets CreateWindowEx go on; 0 would make it remove the window.
    case WM_NCCREATE: {
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      auto w = FindWindowRecord(hwnd);
      if (!w) return FALSE;
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      auto w = FindWindowRecord(hwnd);
      char* out = reinterpret_cast<char*>(lParam);
      if (!w || !out || wParam == 0) return 0;
      // wParam counts the terminator: with "Notepad" and size 5, 4 characters are copied, "Note"
      // is stored and 4 is returned. Size 0 is turned away above, as the subtraction would wrap.
      size_t n = std::min<size_t>(w->text.size(), size_t(wParam) - 1);
      memcpy(out, w->text.data(), n);
      out[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: {
      auto w = FindWindowRecord(hwnd);
      return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_QUERYENDSESSION:
      return TRUE;
    default: {
      LRESULT result = 0;
      ScreenDefWindowProc(hwnd, msg, wParam, lParam, &result);
      return result;
    }
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A procedure read back with GetWindowLong comes as its 32-bit number.
  if (uintptr_t(proc) <= 0xFFFFFFFFu) {
    // A value the lookup does not know stays as it is, so a real procedure at a low address can
    // still be called.
    void* real = PointerFromLong(DWORD(uintptr_t(proc)));
    if (real) proc = reinterpret_cast<WNDPROC>(real);
  }
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return LONG(LongFromPointer(reinterpret_cast<const void*>(w->proc)));
    case GWL_STYLE:
      return LONG(w->style);
    case GWL_EXSTYLE:
      return LONG(w->ex_style);
  }
  if (index < 0 || size_t(index) + 4 > w->extra.size()) return 0;
  LONG value;
  // memcpy is used because the offset need not be aligned for a LONG.
  memcpy(&value, w->extra.data() + index, 4);
  return value;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_WNDPROC: {
      void* p = PointerFromLong(DWORD(value));
      if (p) w->proc = reinterpret_cast<WNDPROC>(p);
      return old;
    }
    case GWL_STYLE:
      w->style = DWORD(value);
      return old;
    case GWL_EXSTYLE:
      w->ex_style = DWORD(value);
      return old;
  }
  if (index < 0 || size_t(index) + 4 > w->extra.size()) return 0;
  memcpy(w->extra.data() + index, &value, 4);
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE:
      return w->instance;
    case GWW_HWNDPARENT:
      return w->parent ? w->parent : w->owner;
    case GWW_ID:
      return w->id;
  }
  if (index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
  WORD value;
  memcpy(&value, w->extra.data() + index, 2);
  return value;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_HINSTANCE:
      w->instance = value;
      return old;
    case GWW_ID:
      w->id = value;
      return old;
  }
  // With 4 extra bytes, a word fits at offsets 0 to 2; offset 3 fails because 3 + 2 > 4.
  if (index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
  memcpy(w->extra.data() + index, &value, 2);
  return old;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !name) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  // Setting a name that is already there replaces its value.
  w->props[PropName(name)] = data;
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !name) return 0;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto it = w->props.find(PropName(name));
  // A missing property and a stored 0 look the same to the caller.
  return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !name) return 0;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto it = w->props.find(PropName(name));
  if (it == w->props.end()) return 0;
  // Read before the erase, which makes the iterator invalid. The data itself is not freed here.
  HANDLE data = it->second;
  w->props.erase(it);
  return data;
}

// Window words and longs (GetWindowLong, SetWindowLong, GetWindowWord,
// SetWindowWord) and CallWindowProc. A window's procedure travels in a LONG
// as the layer's 32-bit number for it (core/proc_table.h).
#include <cstring>

#include "core/core.h"
#include "core/proc_table.h"
#include "user/window.h"

using namespace win16::user;

// Reads and writes the words and longs of a window's record and passes messages to a window
// procedure. A named index picks a field of the record, while an index from 0 up is a byte offset
// into the window's extra bytes. Each setter reads the old value through its getter before it
// writes and returns it. CallWindowProc needs the session lock and turns a procedure's number back
// into a pointer before the call.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WIN16_REQUIRE_SESSION_LOCK("CallWindowProc");
  auto real = reinterpret_cast<WNDPROC>(win16::core::ResolveProc(reinterpret_cast<const void*>(proc)));
  return real ? real(hwnd, msg, wParam, lParam) : 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return LONG(win16::core::LongFromPointer(reinterpret_cast<const void*>(w->proc)));
    case GWL_STYLE:
      return LONG(w->style);
    case GWL_EXSTYLE:
      return LONG(w->ex_style);
  }
  // The sign is tested first because a negative index cast to size_t could wrap past the size
  // test. With 8 extra bytes, offsets 0 to 4 pass and 5 fails, since 5 + 4 > 8.
  if (index < 0 || size_t(index) + 4 > w->extra.size()) return 0;
  LONG value;
  memcpy(&value, w->extra.data() + index, 4);
  return value;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_WNDPROC: {
      // Only a number the layer handed out names a procedure; any other
      // value fails and leaves the window as it was.
      void* p = win16::core::PointerFromLong(DWORD(value));
      if (!p) return 0;
      // The record holds the real pointer, and GetWindowLong turns it into a number again on
      // reading.
      w->proc = reinterpret_cast<WNDPROC>(p);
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
  // GWW_HWNDPARENT has no case above, and being negative it ends here with nothing written.
  if (index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
  memcpy(w->extra.data() + index, &value, 2);
  return old;
}


// DefWindowProc: what a window does with the messages its procedure passes
// on. Non-client drawing and painting join it with the screen.
#include <algorithm>
#include <cstring>

#include "user/screen_internal.h"
#include "user/window.h"

using namespace win16::user;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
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
      // The caption shows the new text at once.
      if (HasCaption(*w) && ShownOnScreen(hwnd)) PaintFrame(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto w = FindWindowRecord(hwnd);
      char* out = reinterpret_cast<char*>(lParam);
      if (!w || !out || wParam == 0) return 0;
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


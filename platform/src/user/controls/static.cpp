// The STATIC class: text (left, centred, right, with or without word
// breaks), icons (SS_ICON: the text names the icon in the creating
// instance; STM_SETICON changes it), and filled or framed rectangles.
// Statics are transparent to the mouse: a click goes to the window under.
#include "user/controls/controls.h"

namespace win16::user::controls {
namespace {

// Handles the program or WM_CREATE put here; nothing in this control destroys them. With no icon,
// an SS_ICON static paints only its background.
struct Static {
  HICON icon = 0;
  HFONT font = 0;
};
StateTable<Static>& Statics() {
  static StateTable<Static> table;
  return table;
}
void Forget() { Statics().states.clear(); }
const bool kForget = ForgetAtSessionEnd(&Forget);

// The low four bits hold one kind as a number, not as flags, so kinds are compared with ==. Flags
// such as SS_NOPREFIX lie above them.
int Kind(HWND hwnd) { return int(StyleOf(hwnd) & 0x0F); }

void Paint(HWND hwnd, Static& s, HDC hdc) {
  RECT r = ClientRect(hwnd);
  int kind = Kind(hwnd);
  switch (kind) {
    case SS_ICON: {
      HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_STATIC);
      FillRect(hdc, &r, back);
      if (s.icon) DrawIcon(hdc, 0, 0, s.icon);
      return;
    }
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      int colour = kind == SS_BLACKRECT || kind == SS_BLACKFRAME ? COLOR_WINDOWFRAME
                   : kind == SS_GRAYRECT || kind == SS_GRAYFRAME ? COLOR_BACKGROUND
                                                                 : COLOR_WINDOW;
      HBRUSH b = CreateSolidBrush(GetSysColor(colour));
      // Relies on the frame styles having higher values than the filled rectangles.
      if (kind >= SS_BLACKFRAME)
        FrameRect(hdc, &r, b);
      else
        FillRect(hdc, &r, b);
      DeleteObject(b);
      return;
    }
  }
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(s.font));
  HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_STATIC);
  FillRect(hdc, &r, back);
  // Set after ControlColors, so that grey is the last text colour chosen for a disabled static.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  std::string text = WindowTextOf(hwnd);
  // Any kind not named here is drawn left-aligned on a single line, without word breaks.
  UINT format = kind == SS_CENTER ? DT_CENTER | DT_WORDBREAK
                : kind == SS_RIGHT ? DT_RIGHT | DT_WORDBREAK
                : kind == SS_LEFT  ? DT_LEFT | DT_WORDBREAK
                                   : DT_LEFT | DT_SINGLELINE;
  if (StyleOf(hwnd) & SS_NOPREFIX) format |= DT_NOPREFIX;
  int mode = SetBkMode(hdc, TRANSPARENT);
  DrawText(hdc, text.c_str(), int(text.size()), &r, format | DT_EXPANDTABS);
  SetBkMode(hdc, mode);
  // The font belongs to the program, so it must not stay selected in the DC after painting.
  SelectObject(hdc, old);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto s = Statics().Get(hwnd);
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get default
  // handling; the cases below rely on s being set.
  if (!s && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Statics().Make(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (Kind(hwnd) == SS_ICON && cs) {
        // The name may be a resource number carried in the pointer, so IS_INTRESOURCE must be
        // tested before the first character is read.
        if (cs->lpszName && (IS_INTRESOURCE(cs->lpszName) || cs->lpszName[0]))
          s->icon = LoadIcon(cs->hInstance, cs->lpszName);
        // The static takes the system icon size whatever size it was created with, but only if an
        // icon was loaded; its position stays.
        if (s->icon) SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_NCDESTROY:
      Statics().Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) Paint(hwnd, *s, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // The previous icon goes back to the caller, and the window keeps its size.
    case STM_SETICON: {
      HICON old = s->icon;
      s->icon = HICON(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case STM_GETICON:
      return s->icon;
    case WM_SETFONT:
      s->font = HFONT(wParam);
      // The low word of lParam says whether to redraw now.
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s->font;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling must come first, because Paint reads the window's text back and would
      // otherwise draw the old one. UpdateWindow then paints at once instead of waiting for the
      // message queue.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
      return r;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win16::user::controls

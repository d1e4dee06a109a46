// DefWindowProc's answers to the screen's messages: painting and erasing,
// the frame (drawing, hit-testing, clicks on its parts), WM_SETCURSOR
// asking the parent first, activation giving the focus, WM_SETREDRAW, and
// the keys that open the menu (Alt alone, F10, Alt with a letter) or close
// the window (Alt+F4) through WM_SYSCOMMAND.
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {

namespace {

// Alt (or F10) pressed and released with no other key between opens the menu.
struct MenuKeyState {
  bool alt_alone = false;
  bool f10_alone = false;
};
// One state serves every window, so a press seen by one window and a release seen by another still
// belong together.
MenuKeyState& MenuKeys() {
  static MenuKeyState state;
  return state;
}

// The words are sign-extended, so a point left of or above the screen stays negative: 0xFFFE gives
// -2, not 65534.
POINT PointOf(LPARAM lParam) { return POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))}; }

// Turns a click on a bar into one scroll message followed by SB_ENDSCROLL. ScrollBarRect is
// relative to the window, so both origins are taken off to get the distance along the bar.
void Scroll(HWND hwnd, int bar, POINT screen) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  RECT wr = WindowScreenRect(hwnd);
  RECT r = ScrollBarRect(*w, bar);
  int len = bar == SB_VERT ? r.bottom - r.top : r.right - r.left;
  int at = bar == SB_VERT ? screen.y - wr.top - r.top : screen.x - wr.left - r.left;
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // With a bar 100 long and arrows of 16, 0 to 15 is a line up and 84 to 99 a line down; what lies
  // between starts as a page up until it is compared with the thumb.
  int code = at < arrow ? SB_LINEUP : at >= len - arrow ? SB_LINEDOWN : SB_PAGEUP;
  if (code == SB_PAGEUP) {
    ScrollBarState& s = bar == SB_VERT ? w->screen.vscroll : w->screen.hscroll;
    // An empty range counts as 1, so the next line never divides by zero.
    int span = std::max(1, s.max - s.min);
    // The thumb is as long as an arrow, so it travels the length less three arrows. With length
    // 100, arrows of 16, range 0 to 100 and position 50 it starts at 16 + 52 * 50 / 100 = 42, and
    // a click from 58 on pages down.
    int thumb = arrow + (len - 3 * arrow) * (s.pos - s.min) / span;
    if (at >= thumb + arrow) code = SB_PAGEDOWN;
  }
  UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(hwnd, msg, WPARAM(code), 0);
  // The window's handler may have destroyed it during the first message.
  if (IsWindow(hwnd)) SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
}

HWND Frame(HWND hwnd) { return TopLevelOf(hwnd); }

}  // namespace

// Returns true when the message is answered here, with the answer in *result, and false to leave
// it to the caller. A case that does not set *result answers 0.
bool ScreenDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair validates the update region; without it WM_PAINT would keep coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return true;
    }
    case WM_PAINTICON:
      PaintIconic(hwnd);
      return true;
    case WM_ERASEBKGND: {
      *result = EraseWithClassBrush(hwnd, HDC(wParam)) ? 1 : 0;
      return true;
    }
    case WM_ICONERASEBKGND:
      *result = 1;
      return true;
    case WM_NCPAINT:
      PaintFrame(hwnd);
      return true;
    case WM_NCACTIVATE: {
      auto w = FindWindowRecord(hwnd);
      if (w) w->screen.active_frame = wParam != 0;
      if (ShownOnScreen(hwnd)) PaintFrame(hwnd);
      *result = TRUE;
      return true;
    }
    case WM_NCHITTEST:
      *result = DefaultHitTest(hwnd, PointOf(lParam));
      return true;
    case WM_SETCURSOR: {
      HWND parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : 0;
      if (parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
        *result = TRUE;
        return true;
      }
      // Hit codes can be negative: HTERROR is -2 and arrives as 0xFFFE.
      int hit = SHORT(LOWORD(lParam));
      if (hit == HTCLIENT) {
        HCURSOR c = ClassCursor(hwnd);
        if (c) SetCursor(c);
        *result = c ? TRUE : FALSE;
        return true;
      }
      if (hit == HTERROR) {
        *result = FALSE;
        return true;
      }
      LPCSTR id = IDC_ARROW;
      if (hit == HTLEFT || hit == HTRIGHT) id = IDC_SIZEWE;
      if (hit == HTTOP || hit == HTBOTTOM) id = IDC_SIZENS;
      if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT) id = IDC_SIZENWSE;
      if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT) id = IDC_SIZENESW;
      SetCursor(LoadCursor(0, id));
      return true;
    }
    case WM_NCLBUTTONDOWN: {
      POINT pt = PointOf(lParam);
      switch (SHORT(wParam)) {
        case HTMENU:
          // The hit code travels in the low four bits: 0xF090 + 5 is 0xF095, which WM_SYSCOMMAND
          // splits again with the masks 0xFFF0 and 0x000F.
          SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
          break;
        case HTSYSMENU:
          SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
          break;
        case HTMINBUTTON:
          SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
          break;
        case HTMAXBUTTON:
          SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
          break;
        case HTVSCROLL:
          Scroll(hwnd, SB_VERT, pt);
          break;
        case HTHSCROLL:
          Scroll(hwnd, SB_HORZ, pt);
          break;
        case HTCAPTION:
          SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
          break;
      }
      return true;
    }
    case WM_NCLBUTTONDBLCLK:
      if (SHORT(wParam) == HTCAPTION && (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      if (SHORT(wParam) == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return true;
    case WM_SYSCOMMAND: {
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
          break;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          break;
        case SC_MOVE:
          MoveWithMouse(hwnd, PointOf(lParam));
          break;
        case SC_MOUSEMENU: {
          bool system = (wParam & 0x000F) == HTSYSMENU;
          auto w = FindWindowRecord(hwnd);
          if (!w) break;
          HMENU bar = system ? GetSystemMenu(hwnd, FALSE) : w->screen.menu;
          if (bar) RunMenuLoop(hwnd, bar, 0, PointOf(lParam), system ? -2 : -1, false, 0);
          break;
        }
        case SC_KEYMENU: {
          auto w = FindWindowRecord(hwnd);
          if (!w) break;
          // 0 stands for Alt or F10 alone, a space for the system menu, another character for a
          // letter of the menu bar. Without a bar, 0 opens the system menu too and a letter only
          // beeps.
          char key = char(LOWORD(lParam));
          if (key == ' ' || !w->screen.menu) {
            HMENU sys = (w->style & WS_SYSMENU) ? GetSystemMenu(hwnd, FALSE) : 0;
            if (sys && (key == ' ' || key == 0)) RunMenuLoop(hwnd, sys, 0, POINT{0, 0}, -2, true, 0);
            else if (key) MessageBeep(0);
            break;
          }
          RunMenuLoop(hwnd, w->screen.menu, 0, POINT{0, 0}, -1, true, key);
          break;
        }
      }
      return true;
    }
    case WM_SYSKEYDOWN:
      // Bit 30 is set when the key was already down, so only the first press of Alt arms the menu;
      // a repeat or another system key disarms it.
      MenuKeys().alt_alone = wParam == VK_MENU && !(lParam & (1L << 30));
      MenuKeys().f10_alone = wParam == VK_F10;
      if (wParam == VK_F4 && (lParam & (1L << 29)))
        SendMessage(Frame(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    case WM_KEYDOWN:
      MenuKeys().alt_alone = false;
      MenuKeys().f10_alone = false;
      return true;
    case WM_SYSKEYUP:
    case WM_KEYUP: {
      bool open = (wParam == VK_MENU && MenuKeys().alt_alone) || (wParam == VK_F10 && MenuKeys().f10_alone);
      // Cleared before sending, since the command can run a whole menu loop before it returns.
      MenuKeys() = MenuKeyState{};
      if (open) SendMessage(Frame(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    }
    case WM_SYSCHAR:
      MenuKeys() = MenuKeyState{};
      if (lParam & (1L << 29)) SendMessage(Frame(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(BYTE(wParam)));
      return true;
    case WM_ACTIVATE:
      // The high word of lParam is set for a minimized window, which gets no focus here. A focus
      // already inside the window stays where it is.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(lParam)) {
        HWND focus = GetFocus();
        if (!focus || !IsSelfOrDescendant(focus, hwnd)) SetFocus(hwnd);
      }
      return true;
    case WM_SETREDRAW: {
      auto w = FindWindowRecord(hwnd);
      if (!w) return true;
      // The style bit is changed directly, without repainting. redraw_off records that this case
      // cleared it, so turning redraw on does not show a window that was hidden for another
      // reason.
      if (!wParam) {
        if (w->style & WS_VISIBLE) {
          w->style &= ~DWORD(WS_VISIBLE);
          w->screen.redraw_off = true;
        }
      } else if (w->screen.redraw_off) {
        w->style |= WS_VISIBLE;
        w->screen.redraw_off = false;
      }
      return true;
    }
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return true;
    case WM_MOUSEACTIVATE: {
      // A child asks its parent first, which may activate a document window.
      HWND parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : 0;
      LRESULT answer = parent ? SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam) : 0;
      *result = answer ? answer : MA_ACTIVATE;
      return true;
    }
  }
  return false;
}

}  // namespace win16::user

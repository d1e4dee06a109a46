// The SCROLLBAR class: a horizontal or vertical bar whose range and
// position the program sets with SetScrollRange/SetScrollPos(SB_CTL). A
// click on an arrow, on the shaft or a drag of the thumb sends the parent
// WM_HSCROLL or WM_VSCROLL (code, MAKELONG(position, bar)) as the frame's
// bars do; the program moves the thumb.
#include <algorithm>

#include "user/controls/controls.h"
#include "user/window.h"

namespace win16::user::controls {
namespace {

// Mouse state of one bar, kept from button down to button up. Range and position are not held
// here: they are read back through GetScrollRange and GetScrollPos each time, so the drawing and
// the hit test agree.
struct Bar {
  bool tracking = false;
  // The SB_ code chosen at button down. It keeps its value after the release, so tracking must be
  // tested first.
  int code = -1;
};
StateTable<Bar>& Bars() {
  static StateTable<Bar> table;
  return table;
}
void Forget() { Bars().states.clear(); }
const bool kForget = ForgetAtSessionEnd(&Forget);

bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

// SendMessage returns only after the parent has handled the code, so the parent may already have
// moved the thumb by then.
void Send(HWND hwnd, int code, int pos) {
  SendMessage(GetParent(hwnd), Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, WPARAM(code), MAKELPARAM(pos, hwnd));
}

// Length of the bar, the arrows' size and the thumb's place along it.
struct Layout {
  int length, arrow, thumb;
};
// The thumb is as long as an arrow, so it travels over the length less three arrows. A vertical
// bar 16 wide and 116 long with range 0 to 100 and position 50 gives arrow 16, room 68 and thumb
// 16 + 68 * 50 / 100 = 50.
Layout LayoutOf(HWND hwnd) {
  RECT r = ClientRect(hwnd);
  bool v = Vertical(hwnd);
  int length = v ? r.bottom : r.right;
  int arrow = std::min(int(v ? r.right : r.bottom), length / 2);
  int lo = 0, hi = 0;
  GetScrollRange(hwnd, SB_CTL, &lo, &hi);
  int pos = GetScrollPos(hwnd, SB_CTL);
  // At least 1, since the range starts as 0 to 0 and is divided by below.
  int span = std::max(1, hi - lo);
  int room = std::max(0, length - 3 * arrow);
  return Layout{length, arrow, arrow + room * (pos - lo) / span};
}

void Paint(HWND hwnd, HDC hdc) {
  RECT r = ClientRect(hwnd);
  HBRUSH back = ControlColors(hwnd, hdc, CTLCOLOR_SCROLLBAR);
  FillRect(hdc, &r, back);
  Layout l = LayoutOf(hwnd);
  bool v = Vertical(hwnd);
  auto part = [&](int from, int to) { return v ? Rect(0, from, r.right, to) : Rect(from, 0, to, r.bottom); };
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  for (RECT p : {part(0, l.arrow), part(l.length - l.arrow, l.length), part(l.thumb, l.thumb + l.arrow)}) {
    FillSolid(hdc, p, GetSysColor(COLOR_BTNFACE));
    FrameRect(hdc, &p, frame);
  }
  FrameRect(hdc, &r, frame);
  DeleteObject(frame);
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto b = Bars().Get(hwnd);
  // State exists only between WM_NCCREATE and WM_NCDESTROY; past this line the other cases may use
  // b unchecked.
  if (!b && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Bars().Make(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      SetScrollRange(hwnd, SB_CTL, 0, 0, FALSE);
      return 0;
    case WM_NCDESTROY:
      Bars().Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) Paint(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p = PointOf(lParam);
      Layout l = LayoutOf(hwnd);
      int at = Vertical(hwnd) ? p.y : p.x;
      // The arrows are tested first, so they win on a bar too short for a separate thumb. With
      // length 116, arrow 16 and thumb 50, a click at 30 pages up, 55 takes the thumb and 80 pages
      // down.
      int code = at < l.arrow                     ? SB_LINEUP
                 : at >= l.length - l.arrow       ? SB_LINEDOWN
                 : at < l.thumb                   ? SB_PAGEUP
                 : at >= l.thumb + l.arrow        ? SB_PAGEDOWN
                                                  : SB_THUMBTRACK;
      // Capture keeps the moves and the release coming here when the pointer leaves the bar.
      SetCapture(hwnd);
      b->tracking = true;
      b->code = code;
      if (code != SB_THUMBTRACK) Send(hwnd, code, 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (b->tracking && b->code == SB_THUMBTRACK) {
        Layout l = LayoutOf(hwnd);
        POINT p = PointOf(lParam);
        int lo = 0, hi = 0;
        GetScrollRange(hwnd, SB_CTL, &lo, &hi);
        int room = std::max(1, l.length - 3 * l.arrow);
        // Inverse of LayoutOf, with the thumb's middle under the pointer: at 58, 58 - 16 - 8 = 34,
        // and 34 * 100 / 68 gives position 50. Drags past either end are clamped to the range.
        int at = (Vertical(hwnd) ? p.y : p.x) - l.arrow - l.arrow / 2;
        Send(hwnd, SB_THUMBTRACK, std::clamp(lo + at * (hi - lo) / room, lo, hi));
      }
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) {
        b->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        if (b->code == SB_THUMBTRACK) Send(hwnd, SB_THUMBPOSITION, GetScrollPos(hwnd, SB_CTL));
        Send(hwnd, SB_ENDSCROLL, 0);
      }
      return 0;
    case WM_KEYDOWN: {
      int code = wParam == VK_UP || wParam == VK_LEFT      ? SB_LINEUP
                 : wParam == VK_DOWN || wParam == VK_RIGHT ? SB_LINEDOWN
                 : wParam == VK_PRIOR                      ? SB_PAGEUP
                 : wParam == VK_NEXT                       ? SB_PAGEDOWN
                 : wParam == VK_HOME                       ? SB_TOP
                 : wParam == VK_END                        ? SB_BOTTOM
                                                           : -1;
      // Other keys leave the switch for DefWindowProc.
      if (code < 0) break;
      Send(hwnd, code, 0);
      Send(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    // Without this a dialog would use the arrow keys to move the focus.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace win16::user::controls

// Which window is under a point, and which part of it. WindowFromPoint walks
// the top-level windows topmost first, then down through the children whose
// rectangle holds the point (hidden and disabled children are passed over,
// so their parent gets the mouse). DefaultHitTest is DefWindowProc's answer
// to WM_NCHITTEST, from the frame's geometry.
#include "user/screen_internal.h"

namespace win16::user {

namespace {

// Parent 0 means the top-level windows. The first match in z-order wins, so an overlapped sibling
// is not considered.
HWND ChildAt(HWND parent, POINT screen, bool skip_disabled) {
  for (HWND child : ZOrder(parent)) {
    auto c = FindWindowRecord(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (skip_disabled && (c->style & WS_DISABLED)) continue;
    if (RectContains(WindowScreenRect(child), screen)) return child;
  }
  return 0;
}

}  // namespace

LRESULT DefaultHitTest(HWND hwnd, POINT screen) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr = WindowScreenRect(hwnd);
  if (!RectContains(wr, screen)) return HTNOWHERE;
  // A minimized window has no parts to tell apart: all of it answers as caption.
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  POINT p{int16_t(screen.x - wr.left), int16_t(screen.y - wr.top)};
  if (RectContains(w->client, p)) return HTCLIENT;
  // The boxes lie within the caption, so they must be tested before it or it would claim their
  // points.
  if (RectContains(SysMenuBoxRect(*w), p)) return HTSYSMENU;
  if (RectContains(MinBoxRect(*w), p)) return HTMINBUTTON;
  if (RectContains(MaxBoxRect(*w), p)) return HTMAXBUTTON;
  if (RectContains(CaptionRect(*w), p)) return HTCAPTION;
  if (RectContains(MenuBarRect(*w), p)) return HTMENU;
  if (RectContains(ScrollBarRect(*w, SB_VERT), p)) return HTVSCROLL;
  if (RectContains(ScrollBarRect(*w, SB_HORZ), p)) return HTHSCROLL;
  // A maximized window offers no sizing edges; its border falls through to HTBORDER.
  if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
    int width = wr.right - wr.left, height = wr.bottom - wr.top;
    constexpr int corner = 20;
    // Edges are 4 pixels deep, and corners reach 20 pixels along them. In a window 100 high, (2,
    // 10) is top left, (2, 50) is left and (2, 85) is bottom left. Corners are tested first, since
    // a side test would also match there.
    bool left = p.x < 4, right = p.x >= width - 4, top = p.y < 4, bottom = p.y >= height - 4;
    bool near_left = p.x < corner, near_right = p.x >= width - corner;
    bool near_top = p.y < corner, near_bottom = p.y >= height - corner;
    if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
    if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
    if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
    if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  return HTBORDER;
}

}  // namespace win16::user

using namespace win16::user;

HWND WindowFromPoint(POINT point) {
  // Disabled windows count at the top level, unlike among children, so a click on a disabled owner
  // still finds it and Cook can bring up its dialog.
  HWND found = ChildAt(0, point, false);
  while (found) {
    auto w = FindWindowRecord(found);
    // A point on the frame belongs to the window itself, so the descent stops there.
    if (!w || (w->style & WS_MINIMIZE) || !RectContains(ClientScreenRect(found), point)) break;
    HWND child = ChildAt(found, point, true);
    if (!child) break;
    found = child;
  }
  return found ? found : DesktopWindow();
}

// Takes a point in the parent's client co-ordinates and looks one level down only. Disabled
// children are found, hidden ones are not; 0 means the point is outside the client area.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  if (!IsWindow(parent)) return 0;
  RECT client = ClientScreenRect(parent);
  POINT screen{int16_t(point.x + client.left), int16_t(point.y + client.top)};
  RECT local{0, 0, int16_t(client.right - client.left), int16_t(client.bottom - client.top)};
  if (!RectContains(local, point)) return 0;
  HWND child = ChildAt(parent, screen, false);
  return child ? child : parent;
}

// Update regions. Each window keeps the part of its client area that must
// be painted (client co-ordinates, disjoint rectangles, cut to what of the
// window shows), whether the background must be erased first, and whether
// its frame must be drawn again. Invalidating a window without
// WS_CLIPCHILDREN invalidates its children under the rectangle as well,
// since its painting draws over them. The queue makes WM_PAINT from these.
#include <algorithm>

#include "core/core.h"
#include "user/screen_internal.h"

namespace win16::user {

namespace {

void Wake(const Window& w) {
  // A window may have no task; the desktop is made that way.
  if (w.task) core::WakeTask(w.task);
}

// The client rectangle is in the window's own co-ordinates, so it is held against the window's
// width and height. A window 200 wide whose client runs from 4 to 196 has a frame; one whose
// client runs from 0 to 200 and fills the height has none.
bool HasFrame(const Window& w) {
  const RECT& c = w.client;
  return c.left > 0 || c.top > 0 || c.right < w.rect.right - w.rect.left || c.bottom < w.rect.bottom - w.rect.top;
}

// Every window of the tree, parents before their children, topmost first.
void Walk(HWND parent, std::vector<HWND>& out) {
  for (HWND h : ZOrder(parent)) {
    out.push_back(h);
    Walk(h, out);
  }
}

}  // namespace

std::vector<HWND> AllWindowsTopDown() {
  std::vector<HWND> out;
  Walk(0, out);
  return out;
}

namespace {

// Declared ahead because the two functions call each other down the tree.
void InvalidateChildrenUnder(HWND hwnd, const RECT& screen_r, bool erase);

// covered: an ancestor without WS_CLIPCHILDREN paints over the window's
// children as well, whatever the window's own style says.
void InvalidateTree(HWND hwnd, const RECT* client_rect, bool erase, bool children, bool covered) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying || !ShownOnScreen(hwnd)) return;
  RECT cs = ClientScreenRect(hwnd);
  RECT whole{0, 0, int16_t(cs.right - cs.left), int16_t(cs.bottom - cs.top)};
  RECT r = whole;
  // No rectangle means the whole client area. One that misses the client area ends the walk here,
  // children included.
  if (client_rect && !RectIntersect(*client_rect, whole, &r)) return;
  // Visible regions are in screen co-ordinates, so the rectangle moves there and each piece moves
  // back. With the client area at (100,50), {10,10,60,40} becomes {110,60,160,90} for the cut.
  Region shows = RegionIntersect(VisibleRegion(hwnd, true), RectOffset(r, cs.left, cs.top));
  bool added = false;
  for (const RECT& s : shows) {
    RegionAdd(w->update, RectOffset(s, -cs.left, -cs.top));
    added = true;
  }
  // The flag is only ever set here: a later call without erase does not cancel an erase still
  // owed.
  if (added && erase) w->erase = true;
  if (added) Wake(*w);
  if (!children || ((w->style & WS_CLIPCHILDREN) && !covered)) return;
  // Passes on the whole rectangle, and does so even when nothing was added above: children cut out
  // by WS_CLIPCHILDREN may cover all of it and must still be reached.
  InvalidateChildrenUnder(hwnd, RectOffset(r, cs.left, cs.top), erase);
}

// Every child under part of the screen, with everything inside it.
void InvalidateChildrenUnder(HWND hwnd, const RECT& screen_r, bool erase) {
  for (HWND child : ZOrder(hwnd)) {
    if (!ShownOnScreen(child)) continue;
    RECT cw = WindowScreenRect(child), part;
    if (!RectIntersect(cw, screen_r, &part)) continue;
    RECT cc = ClientScreenRect(child), inner;
    if (RectIntersect(cc, part, &inner)) {
      RECT local = RectOffset(inner, -cc.left, -cc.top);
      // Covered is true from here down, so a child's own WS_CLIPCHILDREN does not stop the walk to
      // its children.
      InvalidateTree(child, &local, erase, true, true);
    }
    auto c = FindWindowRecord(child);
    if (c && HasFrame(*c)) {
      // What is left of the touched part outside the client area is frame. If the part covers the
      // child's top 50 rows and its client starts at row 20, 20 rows remain and the frame is owed.
      Region frame{part};
      RegionSubtract(frame, cc);
      if (!frame.empty()) InvalidateFrame(child);
    }
  }
}

}  // namespace

void Invalidate(HWND hwnd, const RECT* client_rect, bool erase, bool children, bool descendants) {
  InvalidateTree(hwnd, client_rect, erase, children, descendants);
}

// For an area that hwnd has just painted: only what lies inside its children becomes invalid, not
// hwnd itself. With WS_CLIPCHILDREN the painting cannot have touched them, so nothing is done.
void InvalidatePaintedOver(HWND hwnd, const Region& client_area, bool erase) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying || (w->style & WS_CLIPCHILDREN) || !ShownOnScreen(hwnd)) return;
  RECT cs = ClientScreenRect(hwnd);
  for (const RECT& r : client_area) InvalidateChildrenUnder(hwnd, RectOffset(r, cs.left, cs.top), erase);
}

void InvalidateFrame(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying || !ShownOnScreen(hwnd) || !HasFrame(*w)) return;
  // Only marks the frame as owed; NeedsPaint then holds for the window even with an empty update
  // region.
  w->screen.frame = true;
  Wake(*w);
}

// Area is in screen co-ordinates. The window except is skipped together with everything inside it.
void InvalidateScreen(const Region& area, HWND except) {
  if (area.empty()) return;
  for (HWND h : AllWindowsTopDown()) {
    if (except && IsSelfOrDescendant(h, except)) continue;
    if (!ShownOnScreen(h)) continue;
    Region whole = RegionIntersectRegion(VisibleRegion(h, false), area);
    if (whole.empty()) continue;
    Region client = RegionIntersectRegion(VisibleRegion(h, true), area);
    RECT cs = ClientScreenRect(h);
    for (const RECT& r : client) {
      RECT local = RectOffset(r, -cs.left, -cs.top);
      // Children are left out because the loop comes to each window by itself.
      Invalidate(h, &local, true, false);
    }
    // The visible part of the area minus its client part is what falls on the frame.
    RegionSubtractRegion(whole, client);
    if (!whole.empty()) InvalidateFrame(h);
  }
  // The desktop is painted at once, where the other windows wait for a paint message.
  PaintDesktop(RegionIntersectRegion(VisibleRegion(DesktopWindow(), false), area));
}

bool NeedsPaint(const Window& w) {
  return !w.destroying && (!w.update.empty() || w.screen.frame || w.screen.internal_paint);
}

// Can share the search because TakePaintMessage changes no window; the message is thrown away.
bool HasPaintFor(HTASK task, HWND filter) {
  MSG msg;
  return TakePaintMessage(task, &msg, filter);
}

// Finds the first window in tree order, parents before children, that owes painting. It clears
// nothing, so the same window is found again until its update region and flags are cleared
// elsewhere.
bool TakePaintMessage(HTASK task, MSG* msg, HWND filter) {
  for (HWND h : AllWindowsTopDown()) {
    auto w = FindWindowRecord(h);
    if (!w || w->task != task || !NeedsPaint(*w) || !ShownOnScreen(h)) continue;
    if (filter && !IsSelfOrDescendant(h, filter)) continue;
    bool icon = (w->style & WS_MINIMIZE) && w->cls && w->cls->wc.hIcon;
    *msg = MSG{h, UINT(icon ? WM_PAINTICON : WM_PAINT), 0, 0, core::ClockNow(), CursorPosition()};
    return true;
  }
  return false;
}

}  // namespace win16::user

using namespace win16::user;

void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  // Without a window, rect and erase play no part: everything is invalidated, with erasing.
  if (!hwnd) {
    // The whole screen: every window.
    InvalidateScreen(Region{ScreenRect()}, 0);
    return;
  }
  Invalidate(hwnd, rect, erase != FALSE, true);
}

void ValidateRect(HWND hwnd, LPCRECT rect) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  // Without a rectangle the internal paint is called off too; a frame still owed stays owed.
  if (!rect) {
    w->update.clear();
    w->screen.internal_paint = false;
    w->erase = false;
    return;
  }
  RegionSubtract(w->update, *rect);
  if (w->update.empty()) w->erase = false;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  // The bounds are taken before the erase message goes out, so the answer describes the region as
  // it was on entry.
  RECT b = RegionBounds(w->update);
  if (rect) *rect = b;
  if (erase && w->erase && !RectEmpty(b)) {
    HDC hdc = GetDC(hwnd);
    // Cleared before sending, so that a procedure asking for the update rectangle during
    // WM_ERASEBKGND does not start a second erase.
    w->erase = false;
    SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0);
    ReleaseDC(hwnd, hdc);
  }
  return RectEmpty(b) ? FALSE : TRUE;
}

// The order of the steps matters: validation comes after invalidation and wins where both are
// asked for, and the immediate update comes last so that it works on the final state.
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HANDLE, UINT flags) {
  if (!hwnd) hwnd = DesktopWindow();
  auto w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (flags & RDW_INVALIDATE) {
    Invalidate(hwnd, rect, (flags & RDW_ERASE) != 0, children);
    if (flags & RDW_FRAME) InvalidateFrame(hwnd);
  }
  if (flags & RDW_INTERNALPAINT) {
    w->screen.internal_paint = true;
    if (w->task) win16::core::WakeTask(w->task);
  }
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_NOINTERNALPAINT) w->screen.internal_paint = false;
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}

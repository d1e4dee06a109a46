// Moving, sizing, showing and restacking windows (SetWindowPos and the calls
// built on it), and the co-ordinate calls. A change repaints what it must:
// what the window uncovered is invalidated in the windows now showing there,
// and a moved, resized, shown or newly uncovered window is asked to paint
// itself (the framebuffer's old pixels are never moved along).
#include <algorithm>

#include "user/screen_internal.h"

namespace win16::user {

namespace {

// w.client counts from the window's corner, so adding w.rect gives the origin in the co-ordinates
// of w.rect: left 100 with a 4-pixel frame gives 104.
POINT ClientOrigin(const Window& w) {
  return POINT{int16_t(w.rect.left + w.client.left), int16_t(w.rect.top + w.client.top)};
}

// Minimized is tested first, so it wins when both style bits are set.
WPARAM SizeType(const Window& w) {
  if (w.style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w.style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

}  // namespace

// Notes the old state, changes the record, compares the two, invalidates, and only then sends
// messages. False means nothing was changed; force_size_message sends WM_SIZE even when the size
// stayed the same.
bool PlaceWindow(HWND hwnd, HWND insert_after, const RECT* new_rect, UINT flags, bool force_size_message) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying || IsDesktop(hwnd)) return false;
  bool was_shown = ShownOnScreen(hwnd);
  // Must be taken before the record changes, since afterwards the old visible area can no longer
  // be worked out.
  Region before = was_shown ? VisibleRegion(hwnd, false, true) : Region{};
  RECT old_rect = w->rect;
  RECT old_client = w->client;
  DWORD old_style = w->style;

  if (new_rect) w->rect = *new_rect;
  if (!(flags & SWP_NOZORDER)) PlaceInZOrder(hwnd, insert_after);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  // Applied after the show flag, so hiding wins if both are given.
  if (flags & SWP_HIDEWINDOW) w->style &= ~DWORD(WS_VISIBLE);
  RecalcClientRect(hwnd);

  // The client's offset counts too: a frame change that shifts the client area is a move even if
  // the outer corner stays put.
  bool moved = old_rect.left != w->rect.left || old_rect.top != w->rect.top ||
               old_client.left != w->client.left || old_client.top != w->client.top;
  bool sized = (old_rect.right - old_rect.left) != (w->rect.right - w->rect.left) ||
               (old_rect.bottom - old_rect.top) != (w->rect.bottom - w->rect.top) ||
               (old_client.right - old_client.left) != (w->client.right - w->client.left) ||
               (old_client.bottom - old_client.top) != (w->client.bottom - w->client.top);
  bool frame_changed = (flags & SWP_FRAMECHANGED) || ((old_style ^ w->style) & (WS_MINIMIZE | WS_MAXIMIZE));
  bool shown = ShownOnScreen(hwnd);

  if (!(flags & SWP_NOREDRAW)) {
    Region after = shown ? VisibleRegion(hwnd, false, true) : Region{};
    // Old area minus new: a window 100 wide moved right by 30 uncovers its old left 30 columns.
    // For a window now hidden, after is empty and all of its old area counts.
    Region uncovered = before;
    RegionSubtractRegion(uncovered, after);
    if (!uncovered.empty()) InvalidateScreen(uncovered, hwnd);
    if (shown) {
      if (!was_shown || moved || sized || frame_changed) {
        Invalidate(hwnd, nullptr, true, true, true);
        InvalidateFrame(hwnd);
      } else {
        // Raised: only what was covered before.
        Region exposed = after;
        RegionSubtractRegion(exposed, before);
        if (!exposed.empty()) InvalidateScreen(exposed, 0);
      }
    }
  }

  if (moved) {
    POINT o = ClientOrigin(*w);
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
  }
  if ((sized || force_size_message) && IsWindow(hwnd)) {
    // The WM_MOVE handler may have destroyed or resized the window, so the record is looked up
    // again and the current size is sent.
    auto again = FindWindowRecord(hwnd);
    if (again) {
      const RECT& c = again->client;
      SendMessage(hwnd, WM_SIZE, SizeType(*again), MAKELPARAM(c.right - c.left, c.bottom - c.top));
    }
  }
  if (!IsWindow(hwnd)) return true;
  if (was_shown && !ShownOnScreen(hwnd)) OnActiveWindowHidden(hwnd);
  bool top_level = !(w->style & WS_CHILD);
  // A plain move or resize with SWP_NOZORDER does not activate; restacking or showing does.
  // SetActive calls back into this function with SWP_NOACTIVATE, which stops the recursion here.
  if (top_level && ShownOnScreen(hwnd) && !(flags & SWP_NOACTIVATE) &&
      (!(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW)) && GetActiveWindow() != hwnd)
    SetActive(hwnd, WA_ACTIVE);
  return true;
}

}  // namespace win16::user

using namespace win16::user;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying) return FALSE;
  RECT r = w->rect;
  // Moving comes first because the size is measured from the new corner: 10 to 110 moved to 50
  // with cx 200 ends at 250. A negative size becomes zero.
  if (!(flags & SWP_NOMOVE)) r = RectOffset(r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = int16_t(r.left + std::max(0, cx));
    r.bottom = int16_t(r.top + std::max(0, cy));
  }
  return PlaceWindow(hwnd, insertAfter, &r, flags, false) ? TRUE : FALSE;
}

// Never restacks or activates. Without repaint the invalidation is skipped, but WM_MOVE and
// WM_SIZE are still sent.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return;
  *rect = WindowScreenRect(hwnd);
}

void GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return;
  auto w = FindWindowRecord(hwnd);
  if (!w) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  const RECT& c = w->client;
  *rect = RECT{0, 0, int16_t(c.right - c.left), int16_t(c.bottom - c.top)};
}

void ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point || !IsWindow(hwnd)) return;
  RECT c = ClientScreenRect(hwnd);
  point->x = int16_t(point->x + c.left);
  point->y = int16_t(point->y + c.top);
}

void ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point || !IsWindow(hwnd)) return;
  RECT c = ClientScreenRect(hwnd);
  point->x = int16_t(point->x - c.left);
  point->y = int16_t(point->y - c.top);
}

// A zero handle stands for the screen. From a client origin of (100, 50) to one of (30, 20), the
// point (5, 5) becomes (75, 35).
void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  if (!points) return;
  RECT a = from ? ClientScreenRect(from) : RECT{0, 0, 0, 0};
  RECT b = to ? ClientScreenRect(to) : RECT{0, 0, 0, 0};
  for (UINT i = 0; i < count; ++i) {
    points[i].x = int16_t(points[i].x + a.left - b.left);
    points[i].y = int16_t(points[i].y + a.top - b.top);
  }
}

HWND SetParent(HWND child, HWND parent) {
  auto w = FindWindowRecord(child);
  // Refusing the child itself and its descendants keeps the parent chain free of loops.
  if (!w || (parent && !IsWindow(parent)) || (parent && IsSelfOrDescendant(parent, child))) return 0;
  HWND old = w->parent;
  if (IsDesktop(parent)) parent = 0;
  // A top-level window's parent is stored as 0 but reported as the desktop, so a return of 0 means
  // failure.
  if (old == parent) return old ? old : DesktopWindow();
  bool shown = ShownOnScreen(child);
  Region before = shown ? VisibleRegion(child, false, true) : Region{};
  Relink(child, parent);
  if (!before.empty()) InvalidateScreen(before, child);
  // The comma puts both calls under the if; splitting them into two statements needs braces.
  if (ShownOnScreen(child)) Invalidate(child, nullptr, true, true, true), InvalidateFrame(child);
  return old ? old : DesktopWindow();
}

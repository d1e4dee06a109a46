// Visible regions: the part of the screen where a window (or its client
// area) shows. Start from its rectangle; cut it to the client area of every
// ancestor; take away the siblings above it (always for top-level windows,
// for child windows only with WS_CLIPSIBLINGS) at each level up; take away
// its own children when it has WS_CLIPCHILDREN. The desktop shows where no
// top-level window does.
#include "user/screen_internal.h"

namespace win16::user {

namespace {

void SubtractShownSiblingsAbove(Region& region, HWND hwnd, HWND parent) {
  for (HWND sib : ZOrder(parent)) {
    if (sib == hwnd) break;
    if (ShownOnScreen(sib)) RegionSubtract(region, WindowScreenRect(sib));
  }
}

}  // namespace

Region VisibleRegion(HWND hwnd, bool client_only, bool with_children) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying || !ShownOnScreen(hwnd)) return {};
  Region region;
  RECT start;
  if (!RectIntersect(client_only ? ClientScreenRect(hwnd) : WindowScreenRect(hwnd), ScreenRect(), &start)) return {};
  region.push_back(start);
  if (IsDesktop(hwnd)) {
    for (HWND top : ZOrder(0))
      if (ShownOnScreen(top)) RegionSubtract(region, WindowScreenRect(top));
    return region;
  }
  if ((w->style & WS_CLIPCHILDREN) && !with_children) {
    for (HWND child : ZOrder(hwnd))
      if (ShownOnScreen(child)) RegionSubtract(region, WindowScreenRect(child));
  }
  HWND cur = hwnd;
  for (int depth = 0; cur && depth < 64 && !region.empty(); ++depth) {
    auto c = FindWindowRecord(cur);
    if (!c) break;
    if (!c->parent) {
      SubtractShownSiblingsAbove(region, cur, 0);
      break;
    }
    if (c->style & WS_CLIPSIBLINGS) SubtractShownSiblingsAbove(region, cur, c->parent);
    region = RegionIntersect(region, ClientScreenRect(c->parent));
    cur = c->parent;
  }
  return region;
}

}  // namespace win16::user

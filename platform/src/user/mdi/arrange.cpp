// Cascading, tiling and arranging icons. Cascaded windows step down and
// right by a caption's height from the back of the z-order to the front, so
// the active one lies on top where its whole caption shows; each is as big
// as the steps leave of the client, and a run starts again at the top left
// before a window would shrink to less than half the client. Tiling divides
// the client into columns (vertical) or rows (horizontal) of equal size, a
// few more in the last ones when the count does not divide. Minimized
// children keep a row of icons along the bottom, which the others leave
// free.
#include <algorithm>
#include <cmath>

#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

namespace win16::user::mdi {

namespace {

RECT Make(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

int Step() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// The client's area less the icons' row when any child is minimized.
RECT ArrangeArea(const Client& c, bool* any_icons) {
  RECT area;
  GetClientRect(c.client, &area);
  bool icons = false;
  for (HWND h : c.children)
    if (IsIconic(h) && IsWindowVisible(h)) icons = true;
  if (icons) area.bottom = int16_t(std::max<int>(area.top, area.bottom - GetSystemMetrics(SM_CYICONSPACING)));
  if (any_icons) *any_icons = icons;
  return area;
}

// The children to arrange, back of the z-order first: shown, not minimized.
std::vector<HWND> Arrangeable(const Client& c) {
  std::vector<HWND> out;
  for (HWND h : ChildrenInZOrder(c))
    if (!IsIconic(h)) out.push_back(h);
  std::reverse(out.begin(), out.end());
  return out;
}

void Place(HWND child, const RECT& r) {
  SetWindowPos(child, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A maximized child goes back to its place before the others are arranged.
std::shared_ptr<Client> Unmaximized(HWND client) {
  auto c = FindClient(client);
  if (!c) return nullptr;
  Prune(*c);
  if (c->maximized && IsWindow(c->maximized)) {
    ShowWindow(c->maximized, SW_SHOWNOACTIVATE);
    c = FindClient(client);
    if (c) Prune(*c);
  }
  return c;
}

}  // namespace

std::vector<RECT> CascadeRects(const RECT& area, int count) {
  std::vector<RECT> out;
  if (count <= 0) return out;
  int width = area.right - area.left, height = area.bottom - area.top;
  int step = Step();
  int run = std::max(1, std::min(count, 1 + (std::min(width, height) / 2) / step));
  int cx = std::max(1, width - (run - 1) * step);
  int cy = std::max(1, height - (run - 1) * step);
  for (int i = 0; i < count; ++i) {
    int k = i % run;
    int x = area.left + k * step, y = area.top + k * step;
    out.push_back(Make(x, y, x + cx, y + cy));
  }
  return out;
}

std::vector<RECT> TileRects(const RECT& area, int count, bool horizontal) {
  std::vector<RECT> out;
  if (count <= 0) return out;
  // Worked out as columns; rows are the same with the axes swapped.
  int across = horizontal ? area.bottom - area.top : area.right - area.left;
  int along = horizontal ? area.right - area.left : area.bottom - area.top;
  int per_line = std::max(1, int(std::sqrt(double(count))));
  int lines = (count + per_line - 1) / per_line;
  int short_lines = lines * per_line - count;  // the first ones hold one window less
  int index = 0;
  for (int line = 0; line < lines; ++line) {
    int in_line = per_line - (line < short_lines ? 1 : 0);
    int a0 = across * line / lines, a1 = across * (line + 1) / lines;
    for (int k = 0; k < in_line; ++k, ++index) {
      int b0 = along * k / in_line, b1 = along * (k + 1) / in_line;
      out.push_back(horizontal ? Make(area.left + b0, area.top + a0, area.left + b1, area.top + a1)
                               : Make(area.left + a0, area.top + b0, area.left + a1, area.top + b1));
    }
  }
  return out;
}

void Cascade(HWND client) {
  auto c = Unmaximized(client);
  if (!c) return;
  std::vector<HWND> children = Arrangeable(*c);
  std::vector<RECT> places = CascadeRects(ArrangeArea(*c, nullptr), int(children.size()));
  for (size_t i = 0; i < children.size(); ++i)
    if (IsWindow(children[i])) Place(children[i], places[i]);
}

void Tile(HWND client, bool horizontal) {
  auto c = Unmaximized(client);
  if (!c) return;
  std::vector<HWND> children = Arrangeable(*c);
  // The front window takes the first place, at the top left.
  std::reverse(children.begin(), children.end());
  std::vector<RECT> places = TileRects(ArrangeArea(*c, nullptr), int(children.size()), horizontal);
  for (size_t i = 0; i < children.size(); ++i)
    if (IsWindow(children[i])) Place(children[i], places[i]);
}

void ArrangeIcons(HWND client) {
  auto c = FindClient(client);
  if (!c) return;
  Prune(*c);
  std::vector<HWND> icons;
  for (HWND h : c->children)
    if (IsIconic(h) && IsWindowVisible(h)) icons.push_back(h);
  // Left to right as they lie now, then the ones above.
  std::sort(icons.begin(), icons.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.top != rb.top ? ra.top > rb.top : ra.left < rb.left;
  });
  RECT area;
  GetClientRect(client, &area);
  int spacing = GetSystemMetrics(SM_CXICONSPACING), icon = GetSystemMetrics(SM_CXICON);
  int per_row = std::max(1, (area.right - area.left) / spacing);
  for (size_t i = 0; i < icons.size(); ++i) {
    int col = int(i) % per_row, row = int(i) / per_row;
    int x = area.left + col * spacing + (spacing - icon) / 2;
    int y = area.bottom - (row + 1) * spacing + (spacing - icon) / 2;
    SetWindowPos(icons[i], 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace win16::user::mdi

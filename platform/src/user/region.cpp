// Regions as lists of disjoint rectangles: enough for update regions and
// visible regions, which hold a handful of rectangles each. Subtraction cuts
// a rectangle into at most four bands (above, below, left, right).
#include <algorithm>

#include "user/screen_internal.h"

namespace win16::user {

// Does rectangle and region arithmetic on half-open rectangles: left and top belong to them, right
// and bottom do not. Cut is the base step; RegionSubtract applies it to each rectangle, and
// RegionAdd uses RegionSubtract in turn to keep the list free of overlaps. Rectangles that only
// touch therefore count as disjoint.
bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Lefts 0 and 10 with rights 10 and 20 give 10 to 10, which is empty: false, and out is zeroed.
// out may be null.
bool RectIntersect(const RECT& a, const RECT& b, RECT* out) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) {
    if (out) *out = RECT{0, 0, 0, 0};
    return false;
  }
  if (out) *out = r;
  return true;
}

RECT RectOffset(const RECT& r, int dx, int dy) {
  return RECT{int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

bool RectContains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

namespace {
// The parts of a that lie outside b.
void Cut(const RECT& a, const RECT& b, Region& out) {
  RECT i;
  if (!RectIntersect(a, b, &i)) {
    out.push_back(a);
    return;
  }
  // The bands above and below take a's full width, the side ones only i's height, so none overlap.
  // Cutting 2,3,6,7 from 0,0,10,10 leaves 0,0,10,3; 0,7,10,10; 0,3,2,7 and 6,3,10,7.
  if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}
}  // namespace

void RegionSubtract(Region& region, const RECT& r) {
  if (RectEmpty(r)) return;
  Region out;
  for (const RECT& a : region) Cut(a, r, out);
  region.swap(out);
}

// Trims the new rectangle by those already held and appends what is left, so a rectangle already
// covered adds nothing.
void RegionAdd(Region& region, const RECT& r) {
  if (RectEmpty(r)) return;
  Region pieces{r};
  for (const RECT& a : region) RegionSubtract(pieces, a);
  region.insert(region.end(), pieces.begin(), pieces.end());
}

// other must not be region itself, since each RegionSubtract replaces region's contents during the
// loop.
void RegionSubtractRegion(Region& region, const Region& other) {
  for (const RECT& r : other) RegionSubtract(region, r);
}

Region RegionIntersect(const Region& region, const RECT& r) {
  Region out;
  RECT i;
  for (const RECT& a : region)
    if (RectIntersect(a, r, &i)) out.push_back(i);
  return out;
}

// The pieces are disjoint only because the rectangles within a, and within b, are.
Region RegionIntersectRegion(const Region& a, const Region& b) {
  Region out;
  for (const RECT& r : b) {
    Region part = RegionIntersect(a, r);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

RECT RegionBounds(const Region& region) {
  RECT b{0, 0, 0, 0};
  bool first = true;
  for (const RECT& r : region) {
    if (RectEmpty(r)) continue;
    // Without first, the zero start value would pull the bounds to the origin: 5,5,9,9 would
    // become 0,0,9,9.
    if (first) {
      b = r;
      first = false;
      continue;
    }
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

Region RegionOffset(const Region& region, int dx, int dy) {
  Region out;
  for (const RECT& r : region) out.push_back(RectOffset(r, dx, dy));
  return out;
}

}  // namespace win16::user

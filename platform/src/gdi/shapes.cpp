// Lines, rectangles, fills, inversions, the focus rectangle and single
// pixels. Right and bottom edges are exclusive, as Windows draws them; a
// line leaves out its end point.
#include <algorithm>
#include <cstdlib>

#include "gdi/draw.h"

namespace win16::gdi {
namespace {

// Draws lines, fills, frames and single pixels on a DC's surface. The public calls look up the DC,
// move logical co-ordinates to surface ones and draw through a Drawing, which is told of each
// changed box. FillWith does the area fills and the solid frames as clipped pattern fills, while
// Plot tests the clip pixel by pixel for lines and SetPixel. The current position stays in logical
// co-ordinates in the DC's state, where MoveToEx and LineTo update it.
void Plot(Drawing& drawing, const DC& dc, int x, int y, uint32_t pixel) {
  if (!InClip(dc, x, y)) return;
  drawing.surface().Row(y)[x] = pixel;
  drawing.Changed(Box{x, y, x + 1, y + 1});
}

// Bresenham's line in surface co-ordinates, without its end point; a wide
// pen draws a square of its width around every point.
void Line(DC& dc, int x0, int y0, int x1, int y1) {
  const Pen& pen = dc.state.pen->As<Pen>();
  if (pen.style == PS_NULL) return;
  const uint32_t pixel = PixelOn(*dc.surface, pen.color);
  // An even width puts its extra pixel right and below: width 3 covers y-1 to y+1, width 4 covers
  // y-1 to y+2.
  const int half = (pen.width - 1) / 2;
  Drawing drawing(dc);
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // dy is kept negative, so one error term serves every slope. From (0,0) to (3,1) it starts at
  // 3-1=2, and the points drawn are (0,0), (1,0) and (2,1).
  int err = dx + dy;
  int x = x0, y = y0;
  // The test comes before the drawing, so a line whose two ends are equal draws nothing.
  while (x != x1 || y != y1) {
    for (int py = y - half; py < y - half + pen.width; ++py)
      for (int px = x - half; px < x - half + pen.width; ++px) Plot(drawing, dc, px, py, pixel);
    // Both tests use the value from before either step; that lets x and y move together on a
    // diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void FillWith(DC& dc, const Box& logical_box, const Object* brush, BYTE rop) {
  Box b = ToSurface(dc, logical_box.left, logical_box.top, logical_box.right, logical_box.bottom);
  PatternPixels pattern = PatternOf(dc, brush);
  // A null brush has nothing to copy, but an operation that ignores the pattern, such as
  // InvertRect's 0x55, must still go on.
  if (pattern.none && rop == 0xF0) return;
  std::vector<Box> boxes = Clipped(dc, b);
  if (boxes.empty()) return;
  Drawing drawing(dc);
  FillBoxes(drawing, boxes, pattern, rop);
}

// Puts swapped corners in order: (10,10,2,2) becomes (2,2,10,10). FillRect and FrameRect don't do
// this and pass their rectangle on as it is.
Box Normal(const RECT& r) {
  return Box{std::min<int>(r.left, r.right), std::min<int>(r.top, r.bottom), std::max<int>(r.left, r.right),
             std::max<int>(r.top, r.bottom)};
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

// Packs the old position with x in the low word and y in the high one. A result of 0 is either a
// failure or an old position of (0,0).
DWORD MoveTo(HDC hdc, int x, int y) {
  POINT old{};
  if (!MoveToEx(hdc, x, y, &old)) return 0;
  return DWORD(MAKELONG(old.x, old.y));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{int16_t(x), int16_t(y)};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT from = dc->state.position;
  Line(*dc, from.x + dc->origin.x, from.y + dc->origin.y, x + dc->origin.x, y + dc->origin.y);
  // The position moves even when the null pen drew nothing. The next line starts on the end point
  // left out here, so joined lines have no gap.
  dc->state.position = POINT{int16_t(x), int16_t(y)};
  return TRUE;
}

// The pen draws the frame inside the rectangle, the brush fills what is
// inside the frame; with the null pen the brush fills all but the right
// column and bottom row, as Windows does.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  Box r = Normal(RECT{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)});
  const Pen& pen = dc->state.pen->As<Pen>();
  if (pen.style == PS_NULL) {
    FillWith(*dc, Box{r.left, r.top, r.right - 1, r.bottom - 1}, dc->state.brush.get(), 0xF0);
    return TRUE;
  }
  // The frame is at most half the shorter side and at least 1: a 10 by 6 rectangle with a pen of 5
  // gets min(5, 3) = 3, which leaves no inside to fill.
  const int w = std::max(1, std::min(pen.width, std::min(r.right - r.left, r.bottom - r.top) / 2));
  FillWith(*dc, Box{r.left + w, r.top + w, r.right - w, r.bottom - w}, dc->state.brush.get(), 0xF0);
  // Needed because w is at least 1: a rectangle of no width would otherwise still get a side strip
  // one pixel wide.
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
  Brush solid{BS_SOLID, pen.color, nullptr};
  Object frame{0, Kind::kBrush, false, solid};
  FillWith(*dc, Box{r.left, r.top, r.right, r.top + w}, &frame, 0xF0);
  FillWith(*dc, Box{r.left, r.bottom - w, r.right, r.bottom}, &frame, 0xF0);
  // The side strips leave out the rows that the top and bottom strips have drawn.
  FillWith(*dc, Box{r.left, r.top + w, r.left + w, r.bottom - w}, &frame, 0xF0);
  FillWith(*dc, Box{r.right - w, r.top + w, r.right, r.bottom - w}, &frame, 0xF0);
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DC* dc = FindDC(hdc);
  ObjectRef b = BrushOf(brush);
  if (!dc || !rect || !b) return 0;
  FillWith(*dc, BoxOf(*rect), b.get(), 0xF0);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DC* dc = FindDC(hdc);
  ObjectRef b = BrushOf(brush);
  if (!dc || !rect || !b) return 0;
  Box r = BoxOf(*rect);
  // An empty rectangle counts as success with nothing drawn.
  if (r.Empty()) return 1;
  FillWith(*dc, Box{r.left, r.top, r.right, r.top + 1}, b.get(), 0xF0);
  FillWith(*dc, Box{r.left, r.bottom - 1, r.right, r.bottom}, b.get(), 0xF0);
  FillWith(*dc, Box{r.left, r.top + 1, r.left + 1, r.bottom - 1}, b.get(), 0xF0);
  FillWith(*dc, Box{r.right - 1, r.top + 1, r.right, r.bottom - 1}, b.get(), 0xF0);
  return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return;
  FillWith(*dc, BoxOf(*rect), nullptr, 0x55);
}

// Every other pixel of the frame, inverted: drawing it twice erases it.
void DrawFocusRect(HDC hdc, const RECT* rect) {
  DC* dc = FindDC(hdc);
  if (!dc || !rect) return;
  Box r = ToSurface(*dc, rect->left, rect->top, rect->right, rect->bottom);
  if (r.Empty()) return;
  Drawing drawing(*dc);
  Surface& s = drawing.surface();
  auto flip = [&](int x, int y) {
    // The choice depends on the surface position alone, so a second call on the same rectangle
    // flips the same pixels back.
    if (((x + y) & 1) != 0 || !InClip(*dc, x, y)) return;
    s.Row(y)[x] ^= kWhitePixel;
    drawing.Changed(Box{x, y, x + 1, y + 1});
  };
  // The second flip is skipped when the rectangle is one row high, as it would undo the first.
  for (int x = r.left; x < r.right; ++x) {
    flip(x, r.top);
    if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
  }
  // Starts and ends one row in, because the loop above has flipped the corners.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    flip(r.left, y);
    if (r.right - 1 > r.left) flip(r.right - 1, y);
  }
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  const int sx = x + dc->origin.x, sy = y + dc->origin.y;
  if (!InClip(*dc, sx, sy)) return CLR_INVALID;
  Drawing drawing(*dc);
  uint32_t p = PixelOn(drawing.surface(), color);
  Plot(drawing, *dc, sx, sy, p);
  // Gives the colour really stored: on a monochrome surface, components 200, 100 and 50 add up to
  // 350, under 384, so black comes back.
  return ColorFromPixel(p);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  const int sx = x + dc->origin.x, sy = y + dc->origin.y;
  if (!InClip(*dc, sx, sy)) return CLR_INVALID;
  return ColorFromPixel(dc->surface->Row(sy)[sx]);
}

// BitBlt, StretchBlt and PatBlt: any of the 256 ternary raster operations,
// evaluated from the operation's index byte on pattern, source and
// destination, with Windows' conversions between monochrome and colour:
// a monochrome source drawn on colour takes the destination's text colour
// for 0 and its background colour for 1; a colour source drawn on
// monochrome gives 1 where it has the source DC's background colour and 0
// elsewhere. Nothing is read outside the source surface: that part of the
// destination stays as it was.
#include <algorithm>
#include <cstring>

#include "gdi/draw.h"

namespace win16::gdi {
namespace {

struct SourceView {
  const Surface* surface = nullptr;
  std::vector<uint32_t> copy;  // the source rectangle, when source and destination share a surface
  int copy_left = 0, copy_top = 0, copy_width = 0;
  enum Convert { kNone, kMonoToColor, kColorToMono } convert = kNone;
  uint32_t zero = 0, one = 0;  // kMonoToColor: what 0 and 1 become
  uint32_t bk = 0;             // kColorToMono: the source's background pixel

  uint32_t At(int x, int y) const {
    uint32_t p = copy.empty() ? surface->pixels[size_t(y) * size_t(surface->width) + size_t(x)]
                              : copy[size_t(y - copy_top) * size_t(copy_width) + size_t(x - copy_left)];
    switch (convert) {
      case kMonoToColor: return p ? one : zero;
      case kColorToMono: return p == bk ? kWhitePixel : 0;
      default: return p;
    }
  }
};

SourceView ViewOf(const DC& dest, const DC& src, const Box& used) {
  SourceView v;
  v.surface = src.surface.get();
  if (src.surface->mono && !dest.surface->mono) {
    v.convert = SourceView::kMonoToColor;
    v.zero = PixelFromColor(dest.state.text_color);
    v.one = PixelFromColor(dest.state.bk_color);
  } else if (!src.surface->mono && dest.surface->mono) {
    v.convert = SourceView::kColorToMono;
    v.bk = PixelFromColor(src.state.bk_color);
  }
  if (src.surface == dest.surface && !used.Empty()) {
    v.copy_left = used.left, v.copy_top = used.top, v.copy_width = used.right - used.left;
    v.copy.resize(size_t(v.copy_width) * size_t(used.bottom - used.top));
    for (int y = used.top; y < used.bottom; ++y)
      memcpy(&v.copy[size_t(y - used.top) * size_t(v.copy_width)], src.surface->Row(y) + used.left,
             size_t(v.copy_width) * sizeof(uint32_t));
  }
  return v;
}

// One blit: the destination box (surface co-ordinates, before clipping) is
// filled from the source box of the same or another size (mirrored when a
// size is negative), point sampled.
bool Blit(DC& dest, int x, int y, int w, int h, DC* src, int sx, int sy, int sw, int sh, DWORD code) {
  const BYTE rop = BYTE(code >> 16);
  const bool uses_source = RopUsesSource(rop);
  if (uses_source && !src) return false;
  if (w == 0 || h == 0) return true;
  // A negative destination size mirrors as a negative source size does.
  if (w < 0) x += w + 1, w = -w, sx += sw - (sw > 0 ? 1 : -1), sw = -sw;
  if (h < 0) y += h + 1, h = -h, sy += sh - (sh > 0 ? 1 : -1), sh = -sh;
  const Box target = ToSurface(dest, x, y, x + w, y + h);
  std::vector<Box> boxes = Clipped(dest, target);
  if (boxes.empty()) return true;

  SourceView source;
  int src_x0 = 0, src_y0 = 0;
  if (uses_source) {
    if (sw == 0 || sh == 0) return true;
    src_x0 = sx + src->origin.x, src_y0 = sy + src->origin.y;
    const int lo_x = std::min(src_x0, src_x0 + sw + (sw > 0 ? 0 : 1)), hi_x = std::max(src_x0 + 1, src_x0 + sw);
    const int lo_y = std::min(src_y0, src_y0 + sh + (sh > 0 ? 0 : 1)), hi_y = std::max(src_y0 + 1, src_y0 + sh);
    const Box used = Intersect(Box{lo_x, lo_y, hi_x, hi_y}, Box{0, 0, src->surface->width, src->surface->height});
    source = ViewOf(dest, *src, used);
  }
  PatternPixels pattern;
  if (RopUsesPattern(rop)) pattern = PatternOf(dest, dest.state.brush.get());

  const int sw_abs = sw < 0 ? -sw : sw, sh_abs = sh < 0 ? -sh : sh;
  const bool same_size = !uses_source || (sw == w && sh == h);
  const int src_w = uses_source ? src->surface->width : 0, src_h = uses_source ? src->surface->height : 0;
  Drawing drawing(dest);
  Surface& d = drawing.surface();
  std::vector<int> column(size_t(d.width) + 1);
  for (const Box& b : boxes) {
    if (uses_source) {
      for (int px = b.left; px < b.right; ++px) {
        int i = px - target.left;
        int offset = same_size ? i : int((long long)i * sw_abs / w);
        column[size_t(px)] = sw < 0 ? src_x0 - offset : src_x0 + offset;
      }
    }
    for (int py = b.top; py < b.bottom; ++py) {
      uint32_t* row = d.Row(py);
      int srow = 0;
      if (uses_source) {
        int j = py - target.top;
        int offset = same_size ? j : int((long long)j * sh_abs / h);
        srow = sh < 0 ? src_y0 - offset : src_y0 + offset;
        if (srow < 0 || srow >= src_h) continue;
      }
      if (rop == 0xCC && source.convert == SourceView::kNone && same_size && source.copy.empty()) {
        // SRCCOPY of the same size: whole runs of the source row.
        int from = std::max(b.left, b.left + (0 - column[size_t(b.left)]));
        int to = std::min(b.right, b.left + (src_w - column[size_t(b.left)]));
        if (to > from)
          memcpy(row + from, src->surface->Row(srow) + column[size_t(from)], size_t(to - from) * sizeof(uint32_t));
        continue;
      }
      for (int px = b.left; px < b.right; ++px) {
        uint32_t s = 0;
        if (uses_source) {
          int scol = column[size_t(px)];
          if (scol < 0 || scol >= src_w) continue;
          s = source.At(scol, srow);
        }
        uint32_t p = pattern.none ? 0 : pattern.At(px, py);
        row[px] = Rop3(rop, p, s, row[px]);
      }
    }
    drawing.Changed(b);
  }
  return true;
}

}  // namespace

PatternPixels PatternOf(const DC& dc, const Object* brush) {
  PatternPixels p;
  if (!brush || brush->kind != Kind::kBrush || brush->As<Brush>().style == BS_NULL) {
    p.none = true;
    return p;
  }
  const Brush& b = brush->As<Brush>();
  const Surface& target = *dc.surface;
  if (b.style != BS_PATTERN || !b.pattern) {
    p.pixel = PixelOn(target, b.color);
    return p;
  }
  p.solid = false;
  p.org_x = dc.origin.x, p.org_y = dc.origin.y;
  for (int i = 0; i < 64; ++i) {
    uint32_t v = b.pattern->pixels[size_t(i)];
    if (b.pattern->mono && !target.mono)
      v = PixelFromColor(v ? dc.state.bk_color : dc.state.text_color);
    else if (!b.pattern->mono && target.mono)
      v = MonoFromColor(ColorFromPixel(v));
    p.tile[i] = v;
  }
  return p;
}

void FillBoxes(Drawing& drawing, const std::vector<Box>& boxes, const PatternPixels& pattern, BYTE rop) {
  Surface& d = drawing.surface();
  for (const Box& b : boxes) {
    for (int y = b.top; y < b.bottom; ++y) {
      uint32_t* row = d.Row(y);
      if (rop == 0xF0 && pattern.solid && !pattern.none) {
        FillPixels(row + b.left, size_t(b.right - b.left), pattern.pixel);
        continue;
      }
      for (int x = b.left; x < b.right; ++x) row[x] = Rop3(rop, pattern.none ? 0 : pattern.At(x, y), 0, row[x]);
    }
    drawing.Changed(b);
  }
}

}  // namespace win16::gdi

using namespace win16::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  DC* d = FindDC(dest);
  if (!d) return FALSE;
  return Blit(*d, x, y, width, height, FindDC(src), srcX, srcY, width, height, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  DC* d = FindDC(dest);
  if (!d) return FALSE;
  return Blit(*d, x, y, width, height, FindDC(src), srcX, srcY, srcWidth, srcHeight, rop) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DC* d = FindDC(hdc);
  if (!d || RopUsesSource(BYTE(rop >> 16))) return FALSE;
  return Blit(*d, x, y, width, height, nullptr, 0, 0, width, height, rop) ? TRUE : FALSE;
}

// Pens, brushes and fonts made by programs, and SelectObject putting any
// object into a DC.
#include "gdi/fonts.h"
#include "gdi/objects.h"

using namespace win16::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  return AddObject(Kind::kPen, Pen{style, width < 1 ? 1 : width, color & 0xFFFFFF});
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color) { return AddObject(Kind::kBrush, Brush{BS_SOLID, color & 0xFFFFFF, nullptr}); }

// The brush keeps its own copy of the tile, so the bitmap may be deleted.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  ObjectRef b = FindObject(bitmap, Kind::kBitmap);
  if (!b) return 0;
  const Surface& from = *b->As<Bitmap>().surface;
  if (from.width < 1 || from.height < 1) return 0;
  auto tile = MakeSurface(8, 8, from.mono);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tile->pixels[size_t(y * 8 + x)] = from.pixels[size_t((y % from.height) * from.width + x % from.width)];
  return AddObject(Kind::kBrush, Brush{BS_PATTERN, 0, tile});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return 0;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return AddObject(Kind::kBrush, Brush{BS_NULL, 0, nullptr});
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(brush->lbHatch));
    default: return 0;
  }
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  LOGFONT log = *font;
  log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return AddObject(Kind::kFont, Font{log, FaceFor(log)});
}

// A bitmap goes only into a memory DC, and into one DC at a time; the DC's
// clip becomes the whole bitmap.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DC* dc = FindDC(hdc);
  ObjectRef o = FindAnyObject(object);
  if (!dc || !o) return 0;
  auto swap = [&](ObjectRef& slot) {
    HGDIOBJ old = slot ? slot->handle : 0;
    slot = o;
    return old;
  };
  switch (o->kind) {
    case Kind::kPen: return swap(dc->state.pen);
    case Kind::kBrush: return swap(dc->state.brush);
    case Kind::kFont: return swap(dc->state.font);
    case Kind::kBitmap: {
      if (dc->kind != DCKind::kMemory) return 0;
      Bitmap& b = o->As<Bitmap>();
      if (b.selected_in && b.selected_in != hdc && FindDC(b.selected_in)) return 0;
      if (dc->bitmap && dc->bitmap != o) dc->bitmap->As<Bitmap>().selected_in = 0;
      b.selected_in = hdc;
      dc->surface = b.surface;
      dc->clip.assign(1, Box{0, 0, b.surface->width, b.surface->height});
      return swap(dc->bitmap);
    }
    default: return 0;
  }
}

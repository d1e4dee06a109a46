// Text output and measurement in the DC's font. A character cell is the
// face's height from the given top; glyph pixels take the text colour, and
// in opaque background mode the cells take the background colour first.
#include <algorithm>
#include <cstring>

#include "gdi/draw.h"
#include "gdi/fonts.h"
#include "gdi/text.h"

namespace win16::gdi {
namespace {

// Draws and measures runs of single-byte text with the face of the DC's selected font. TextOut
// goes through ExtTextOut to DrawTextRun, which adds up the advances, fills the backgrounds and
// then sets glyph pixels from left to right inside each clip box. GetTextExtent goes through
// GetTextExtentPoint, which measures without drawing. Colours, background mode and font come from
// the DC's state on each call.
const Face& FaceOf(const DC& dc) { return *dc.state.font->As<Font>().face; }

// Draws through the caller's Drawing, which is already open for the run, instead of making one of
// its own.
void FillSolid(DC& dc, Drawing& drawing, const Box& surface_box, const Box& limit, COLORREF color) {
  std::vector<Box> boxes = Clipped(dc, Intersect(surface_box, limit));
  PatternPixels p;
  p.pixel = PixelOn(drawing.surface(), color);
  FillBoxes(drawing, boxes, p, 0xF0);
}

}  // namespace

// Returns the sum of the advances, even when clipping hides the whole run. A given widths array
// needs count entries. The underlined range leaves out underline_to, and -1, -1 underlines no
// single character.
int DrawTextRun(DC& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* widths, int underline_from, int underline_to) {
  const Face& face = FaceOf(dc);
  const LOGFONT& log = dc.state.font->As<Font>().log;
  int width = 0;
  for (int i = 0; i < count; ++i)
    width += widths ? widths[i] : face.Advance(static_cast<unsigned char>(text[i]));
  // Stands for no limit: a box far larger than 16-bit co-ordinates reach, so intersecting with it
  // changes nothing.
  const Box everything{-1 << 20, -1 << 20, 1 << 20, 1 << 20};
  const Box limit = (options & ETO_CLIPPED) && rect
                        ? ToSurface(dc, rect->left, rect->top, rect->right, rect->bottom)
                        : everything;
  Drawing drawing(dc);
  Surface& s = drawing.surface();
  // Doesn't depend on the background mode or on count, so a call with no text can be used to fill
  // a rectangle.
  if ((options & ETO_OPAQUE) && rect)
    FillSolid(dc, drawing, ToSurface(dc, rect->left, rect->top, rect->right, rect->bottom), everything,
              dc.state.bk_color);
  const Box cell = ToSurface(dc, x, y, x + width, y + face.height);
  // The opaque rectangle already holds the background where it covers the cells.
  const bool covered = (options & ETO_OPAQUE) && rect && ((options & ETO_CLIPPED) || [&] {
    // Reached only without ETO_CLIPPED; with it, cells outside the rectangle are not drawn anyway.
    // For a rectangle from 0 to 100 across, a cell from 10 to 60 can be covered, one from 10 to
    // 110 can't.
    const Box r = ToSurface(dc, rect->left, rect->top, rect->right, rect->bottom);
    return cell.left >= r.left && cell.right <= r.right && cell.top >= r.top && cell.bottom <= r.bottom;
  }());
  // All cells are filled before the first glyph, so a glyph that reaches into the next cell isn't
  // wiped by that cell's background.
  if (dc.state.bk_mode == OPAQUE && !covered) FillSolid(dc, drawing, cell, limit, dc.state.bk_color);

  const uint32_t ink = PixelOn(s, dc.state.text_color);
  // Glyph pixels outside the run's cells are cut off too, such as those left of the first
  // character's start.
  std::vector<Box> boxes = Clipped(dc, Intersect(cell, limit));
  int pen = cell.left;
  for (int i = 0; i < count; ++i) {
    // A plain char may be signed, and 0xE9 would then index the glyphs at -23.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const Glyph& g = face.glyphs[c];
    // The caller's widths change only the spacing; the glyph keeps its shape.
    const int advance = widths ? widths[i] : g.advance;
    const Box glyph{pen + g.left, cell.top + g.top, pen + g.left + g.width, cell.top + g.top + g.height};
    for (const Box& clip : boxes) {
      Box b = Intersect(glyph, clip);
      for (int py = b.top; py < b.bottom; ++py) {
        // One byte a pixel, g.width bytes a row, counted from the unclipped top: a glyph 8 wide at
        // row 10 and clipped to start at row 13 begins at byte 24.
        const uint8_t* bits = g.bits.data() + size_t(py - glyph.top) * size_t(g.width);
        uint32_t* row = s.Row(py);
        for (int px = b.left; px < b.right; ++px)
          if (bits[px - glyph.left]) row[px] = ink;
      }
    }
    // Underlined (the whole run for an underlined font, one character for
    // DrawText's "&" prefix): the row below the baseline.
    if (log.lfUnderline || (i >= underline_from && i < underline_to)) {
      // Still clipped to the cell: with a height of 13 and an ascent of 12 this row is the cell's
      // bottom edge, and nothing is drawn. Each piece spans the full advance, so neighbouring
      // pieces join.
      const int uy = cell.top + face.ascent + 1;
      for (const Box& clip : boxes) {
        Box b = Intersect(Box{pen, uy, pen + advance, uy + 1}, clip);
        for (int px = b.left; px < b.right; ++px) s.Row(uy)[px] = ink;
      }
    }
    pen += advance;
  }
  // Reports the clipped cells once for the run, not glyph by glyph.
  for (const Box& b : boxes) drawing.Changed(b);
  return width;
}

int TextWidthIn(const DC& dc, const char* text, int count) { return TextWidth(FaceOf(dc), text, count); }
int TextHeightIn(const DC& dc) { return FaceOf(dc).height; }

}  // namespace win16::gdi

using namespace win16::gdi;

// A negative count becomes 0, as it would turn into a huge unsigned number.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  return ExtTextOut(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : UINT(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* widths) {
  DC* dc = FindDC(hdc);
  if (!dc || (count && !text)) return FALSE;
  DrawTextRun(*dc, x, y, options, rect, text, int(count), widths, -1, -1);
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE size{};
  if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
  return DWORD(MAKELONG(size.cx, size.cy));
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  DC* dc = FindDC(hdc);
  if (!dc || !size || count < 0 || (count && !text)) return FALSE;
  // Capped at 32767, because a width of 40000 would wrap to -25536 in 16 bits.
  size->cx = int16_t(std::min(TextWidthIn(*dc, text, count), 0x7FFF));
  size->cy = int16_t(TextHeightIn(*dc));
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DC* dc = FindDC(hdc);
  if (!dc || !metrics) return FALSE;
  const Face& f = *dc->state.font->As<Font>().face;
  const LOGFONT& log = dc->state.font->As<Font>().log;
  // The measurements come from the face, but the italic, underline, strike-out and character set
  // fields come from the font's LOGFONT.
  TEXTMETRIC tm{};
  tm.tmHeight = f.height;
  tm.tmAscent = f.ascent;
  tm.tmDescent = f.descent;
  tm.tmInternalLeading = f.internal_leading;
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = f.ave_width;
  tm.tmMaxCharWidth = f.max_width;
  tm.tmWeight = f.weight;
  tm.tmItalic = log.lfItalic ? 1 : 0;
  tm.tmUnderlined = log.lfUnderline ? 1 : 0;
  tm.tmStruckOut = log.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  // The low bit set means a variable pitch, as Windows has it.
  tm.tmPitchAndFamily = BYTE(f.fixed ? FF_MODERN : (FF_SWISS | 1));
  tm.tmCharSet = log.lfCharSet;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  *metrics = tm;
  return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
  DC* dc = FindDC(hdc);
  if (!dc || !face || size <= 0) return 0;
  const std::string& name = dc->state.font->As<Font>().face->name;
  // Room is kept for the final zero: "Courier" with a size of 5 gives "Cour" and returns 4.
  size_t n = std::min(name.size(), size_t(size - 1));
  memcpy(face, name.data(), n);
  face[n] = '\0';
  return int(n);
}

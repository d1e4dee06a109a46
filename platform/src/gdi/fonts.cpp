// Fonts: mapping a logical font to a face, and rendering a face's 256
// glyphs once with FreeType. The font files are looked up at run time in
// WIN16_FONTS or Debian's fonts-dejavu-core directory; without them text is
// still measured with the same metrics but nothing is drawn, and the first
// use says so on standard error.
#include "gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace win16::gdi {
namespace {

// Turns a logical font into one of a limited set of shared faces. FaceFor reduces the request to a
// height from 6 to 96 plus the fixed and bold flags and looks that key up in a cache; on a miss
// MakeFace works out the metrics and Render fills in the glyphs. The cache's mutex is held through
// the rendering, so two threads asking for one key get the same face. Cached faces are const and
// stay until the process ends.
constexpr char kFontDir[] = "/usr/share/fonts/truetype/dejavu";

// Unicode of Windows-1252 0x80-0x9F (0: none); 0xA0-0xFF are Latin-1.
constexpr char16_t kAnsiLow[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Byte 0x80 gives 0x20AC. Unassigned bytes such as 0x81 give 0, for which Render loads glyph 0,
// the font's missing-character glyph.
unsigned UnicodeOf(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kAnsiLow[c - 0x80];
  return c;
}

std::string FontFile(bool fixed, bool bold) {
  const char* dir = getenv("WIN16_FONTS");
  std::string path = dir && *dir ? dir : kFontDir;
  path += fixed ? (bold ? "/DejaVuSansMono-Bold.ttf" : "/DejaVuSansMono.ttf")
                : (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  return path;
}

// Only text is lowered, so word has to be passed in lower case.
bool Contains(const char* text, const char* word) {
  std::string a, b = word;
  for (const char* p = text; *p; ++p) a += char(tolower(static_cast<unsigned char>(*p)));
  return a.find(b) != std::string::npos;
}

void Render(Face& face, const std::string& file, int em) {
  static std::once_flag warned;
  FT_Library library = nullptr;
  FT_Face ft = nullptr;
  // The calls stop at the first failure, so ft or library can still be null in the cleanup. The
  // face is released before the library, which would otherwise destroy it first.
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &ft) != 0 ||
      FT_Set_Pixel_Sizes(ft, 0, FT_UInt(em)) != 0) {
    std::call_once(warned, [&] {
      fprintf(stderr, "win: cannot read the font %s (is fonts-dejavu-core installed?): text is not drawn\n",
              file.c_str());
    });
    for (auto& g : face.glyphs) g.advance = face.ave_width;
    if (ft) FT_Done_Face(ft);
    if (library) FT_Done_FreeType(library);
    return;
  }
  int max_width = 0;
  for (int c = 0; c < 256; ++c) {
    Glyph& g = face.glyphs[c];
    unsigned u = UnicodeOf(static_cast<unsigned char>(c));
    FT_UInt index = c < 0x20 || u == 0 ? 0 : FT_Get_Char_Index(ft, u);
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
      g.advance = face.ave_width;
      continue;
    }
    FT_GlyphSlot slot = ft->glyph;
    // FreeType counts advances in 64ths of a pixel: 480 (7.5 pixels) becomes (480 + 32) >> 6 = 8.
    // A fixed face ignores the font's own advance to keep its columns even.
    g.advance = face.fixed ? face.ave_width : int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline: with ascent 12 and bitmap_top 10 the bitmap
    // starts 2 rows below the cell's top.
    g.top = face.ascent - slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    g.bits.assign(size_t(g.width) * size_t(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
      // The leftmost pixel is the high bit of its byte, so x = 10 is bit 5 of byte 1.
      for (int x = 0; x < g.width; ++x) g.bits[size_t(y * g.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    if (g.advance > max_width) max_width = g.advance;
  }
  face.max_width = face.fixed ? face.ave_width : max_width;
  FT_Done_Face(ft);
  FT_Done_FreeType(library);
}

// Height 16 gives descent 4, ascent 12, leading 3, an em of 13 and an average width of 8, fixed
// (83 / 10) or variable (17 / 2). These are set before Render, which reads ascent, ave_width and
// fixed.
std::shared_ptr<const Face> MakeFace(int height, bool fixed, bool bold) {
  auto face = std::make_shared<Face>();
  face->height = height;
  face->descent = (height + 4) / 5;
  face->ascent = height - face->descent;
  face->internal_leading = (height + 2) / 5;
  const int em = height - face->internal_leading;
  face->ave_width = fixed ? (em * 6 + 5) / 10 : (height + 1) / 2;
  face->max_width = fixed ? face->ave_width : height;
  face->weight = bold ? FW_BOLD : FW_NORMAL;
  face->fixed = fixed;
  face->name = fixed ? "Fixedsys" : bold ? "System" : "MS Sans Serif";
  Render(*face, FontFile(fixed, bold), em);
  return face;
}

LOGFONT Log(int height, int weight, BYTE pitch, const char* name) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfPitchAndFamily = pitch;
  strncpy(f.lfFaceName, name, LF_FACESIZE - 1);
  return f;
}

}  // namespace

LOGFONT StockLogFont(StockFace face) {
  switch (face) {
    case StockFace::kFixed: return Log(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case StockFace::kVariable: return Log(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    default: return Log(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
  }
}

// Height: a positive request is the cell, a negative one the character
// height (the cell less its internal leading, a fifth), 0 the system font's.
std::shared_ptr<const Face> FaceFor(const LOGFONT& font) {
  // A request of -13 becomes (78 + 2) / 5 = 16, the cell whose leading of 3 leaves 13 for the
  // characters.
  int height = font.lfHeight > 0 ? font.lfHeight : font.lfHeight < 0 ? (-font.lfHeight * 6 + 2) / 5 : 16;
  if (height < 6) height = 6;
  if (height > 96) height = 96;
  const char* name = font.lfFaceName;
  bool fixed = (font.lfPitchAndFamily & 0x03) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN ||
               Contains(name, "courier") || Contains(name, "fixed") || Contains(name, "terminal") ||
               Contains(name, "mono");
  // With no weight given, a "system" name means bold, unless the request already counts as fixed.
  bool bold = font.lfWeight >= 600 || (font.lfWeight == FW_DONTCARE && Contains(name, "system") && !fixed);
  static std::mutex lock;
  static std::map<std::tuple<int, bool, bool>, std::shared_ptr<const Face>> faces;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = faces[{height, fixed, bold}];
  if (!slot) slot = MakeFace(height, fixed, bold);
  return slot;
}

// The cast makes bytes from 0x80 up index glyphs 128 to 255 where char is signed.
int TextWidth(const Face& face, const char* text, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += face.Advance(static_cast<unsigned char>(text[i]));
  return width;
}

}  // namespace win16::gdi

using namespace win16::gdi;

HFONT CreateFontIndirect(const LOGFONT* font);

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR faceName) {
  LOGFONT f{height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
            outPrecision, clipPrecision, quality, pitchAndFamily, {}};
  // The array starts zeroed and its last byte is not written, so a long name is cut but still
  // terminated.
  if (faceName) strncpy(f.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&f);
}

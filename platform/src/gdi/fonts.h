// The few faces every font maps to. Glyphs come from FreeType over the
// DejaVu fonts of Debian's fonts-dejavu-core, rendered one bit a pixel (no
// anti-aliasing) when a face is first asked for. A face's metrics follow
// from its cell height alone, so layouts and tests stay the same wherever
// they run: the system font is 16 pixels high and 8 wide on average, which
// makes dialog base units of 8x16.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace win16::gdi {

struct Glyph {
  int advance = 0;
  int left = 0;  // of the bitmap, from the pen position
  int top = 0;   // of the bitmap, from the top of the cell
  int width = 0, height = 0;
  std::vector<uint8_t> bits;  // width * height, 1 where the glyph is
};

struct Face {
  int height = 16;  // cell height
  int ascent = 12;
  int descent = 4;
  int internal_leading = 3;
  int ave_width = 8;
  int max_width = 16;
  int weight = FW_NORMAL;
  bool fixed = false;
  std::string name;  // the face name GetTextFace reports
  std::array<Glyph, 256> glyphs;  // by ANSI character

  int Advance(unsigned char c) const { return glyphs[c].advance; }
};

enum class StockFace { kSystem, kFixed, kVariable };
LOGFONT StockLogFont(StockFace face);
// The face a logical font maps to (shared by every font that maps to it).
std::shared_ptr<const Face> FaceFor(const LOGFONT& font);

// Width of a run of text: the sum of its characters' advances.
int TextWidth(const Face& face, const char* text, int count);

}  // namespace win16::gdi

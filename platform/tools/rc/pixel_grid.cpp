// Pixel grids: the text form of our bitmaps, icons and cursors (README).
//   # a comment
//   size 16 16
//   hotspot 7 7            (cursors)
//   color . FFFFFF         (a character and its RGB value in hex)
//   color B 0000FF
//   color _ none           (transparent: icons and cursors only)
//   pixels
//   ................       (then one line of characters for each row)
// Colours keep their exact values; the DIB takes 1, 4 or 8 bits a pixel as
// the number of colours needs, its colour table in the order written.
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "pictures.h"

namespace rc {
namespace {

// Reads a text picture in two phases and writes it as a DIB. Lines up to "pixels" set the size,
// hot spot and colours; after it each line is one row, checked against them. Output starts once
// the whole file has passed, because the bit depth depends on the full colour list. The bytes then
// go out in a fixed order: hot spot for a cursor, header, colour table, image rows, and mask rows
// for an icon or a cursor.
constexpr int kMaxSide = 1024;

// A transparent entry keeps rgb 0 and takes no place of its own in the colour table.
struct Colour {
  char key;
  bool transparent;
  uint32_t rgb;
};

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadGrid(const std::string& path, PictureKind kind, Error& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Error{Location{path, 0}, "cannot open the file"};
    return std::nullopt;
  }
  int width = 0, height = 0, hot_x = 0, hot_y = 0, line_no = 0;
  std::vector<Colour> colours;
  std::vector<std::string> rows;
  bool in_pixels = false;
  // Takes line_no by reference, so a message points at the line being read, or at the last one
  // after the loop.
  auto fail = [&](const std::string& message) {
    error = Error{Location{path, line_no}, message};
    return std::nullopt;
  };
  std::string line;
  while (std::getline(in, line)) {
    ++line_no;
    // The file is opened as binary, so a carriage return would otherwise count as one more pixel.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (in_pixels) {
      // Blank lines may follow the last row, nothing else.
      if (int(rows.size()) == height) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        return fail("expected the end of the file after " + std::to_string(height) + " rows");
      }
      // Rows are not trimmed, and a '#' in them is a pixel, not a comment.
      if (int(line.size()) != width)
        return fail("expected a row of " + std::to_string(width) + " pixels, found " + std::to_string(line.size()));
      for (char c : line) {
        bool known = false;
        for (const Colour& col : colours) known = known || col.key == c;
        if (!known) return fail(std::string("expected a colour's character, found '") + c + "'");
      }
      rows.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "size") {
      if (!(words >> width >> height) || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return fail("expected a width and a height from 1 to " + std::to_string(kMaxSide));
    } else if (word == "hotspot") {
      // May come before size, so whether it lies inside the picture is checked after the loop.
      if (!(words >> hot_x >> hot_y) || hot_x < 0 || hot_y < 0) return fail("expected the hot spot's x and y");
    } else if (word == "color") {
      std::string key, value;
      // A space cannot be a key, since >> skips it.
      if (!(words >> key >> value) || key.size() != 1) return fail("expected a character and a colour");
      for (const Colour& col : colours)
        if (col.key == key[0]) return fail("expected a character not used for another colour");
      Colour col{key[0], value == "none", 0};
      if (!col.transparent) {
        // Checked first because std::stoul throws on text that is no number and stops quietly at a
        // bad digit.
        if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
          return fail("expected a colour as six hexadecimal digits RRGGBB, or none");
        col.rgb = uint32_t(std::stoul(value, nullptr, 16));
      } else if (kind == PictureKind::Bitmap) {
        return fail("expected a colour: only icons and cursors have transparent pixels");
      }
      colours.push_back(col);
    } else if (word == "pixels") {
      // A size read successfully is at least 1, so 0 means that none was given.
      if (width == 0) return fail("expected size before pixels");
      if (colours.empty()) return fail("expected a color before pixels");
      in_pixels = true;
    } else {
      return fail("expected size, hotspot, color or pixels, found '" + word + "'");
    }
  }
  if (!in_pixels) return fail("expected pixels");
  if (int(rows.size()) != height) return fail("expected " + std::to_string(height) + " rows of pixels");
  if (kind == PictureKind::Cursor && (hot_x >= width || hot_y >= height)) return fail("expected the hot spot inside the cursor");

  // The colour table: the opaque colours in order; a transparent pixel
  // shows through an image value of black, so black is in the table then.
  std::vector<uint32_t> table;
  bool any_transparent = false;
  for (const Colour& col : colours) {
    if (col.transparent) any_transparent = true;
    else table.push_back(col.rgb);
  }
  size_t black = 0;
  if (any_transparent) {
    // Black is reused if listed, else appended: FFFFFF, none, 0000FF gives a table of two colours,
    // black becomes index 2, and the third entry raises the depth from 1 bit to 4.
    black = table.size();
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i] == 0) {
        black = i;
        break;
      }
    if (black == table.size()) table.push_back(0);
  }
  // Counts the added black too: 256 opaque colours without black plus a transparent one are
  // refused.
  if (table.size() > 256) return fail("expected at most 256 colours");
  int bits = table.size() <= 2 ? 1 : table.size() <= 16 ? 4 : 8;
  // Counts opaque colours as the table was filled: after ". FFFFFF" and "_ none", B has index 1.
  // Every pixel has passed the check for known characters, so the final return is not reached.
  auto index_of = [&](char c) -> size_t {
    size_t opaque = 0;
    for (const Colour& col : colours) {
      if (col.key == c) return col.transparent ? black : opaque;
      if (!col.transparent) ++opaque;
    }
    return 0;
  };
  auto transparent = [&](char c) {
    for (const Colour& col : colours)
      if (col.key == c) return col.transparent;
    return false;
  };

  // Rows are padded to four bytes: 9 pixels at 4 bits take 8 bytes, their mask row 4.
  size_t stride = (size_t(width) * bits + 31) / 32 * 4;
  size_t mask_stride = (size_t(width) + 31) / 32 * 4;
  bool with_mask = kind != PictureKind::Bitmap;
  std::vector<uint8_t> out;
  if (kind == PictureKind::Cursor) {
    Put16(out, uint16_t(hot_x));
    Put16(out, uint16_t(hot_y));
  }
  size_t image = stride * height + (with_mask ? mask_stride * height : 0);
  Put32(out, 40);
  Put32(out, uint32_t(width));
  // An icon of 32 rows states 64, as image and mask are counted together.
  Put32(out, uint32_t(with_mask ? 2 * height : height));
  Put16(out, 1);
  Put16(out, uint16_t(bits));
  Put32(out, 0);  // no compression
  Put32(out, uint32_t(image));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);  // the whole table of 2^bits colours
  Put32(out, 0);
  // Writes the full table that the zero count in the header promises: 3 colours at 4 bits still
  // take 16 entries, the rest black. Without them a reader would look for the pixels in the wrong
  // place.
  for (size_t i = 0; i < (size_t(1) << bits); ++i) {
    uint32_t rgb = i < table.size() ? table[i] : 0;
    out.push_back(uint8_t(rgb));        // blue
    out.push_back(uint8_t(rgb >> 8));   // green
    out.push_back(uint8_t(rgb >> 16));  // red
    out.push_back(0);
  }
  // Rows go bottom up.
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      size_t v = index_of(rows[y][x]);
      size_t bit = size_t(x) * bits;
      // The leftmost pixel takes the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
      // shift 8 - 4 - 4 = 0, the low half. The depths divide 8, so no pixel crosses a byte.
      row[bit / 8] |= uint8_t(v << (8 - bits - bit % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  if (with_mask) {
    // The mask runs bottom up like the image. Pixel x = 10 sets 0x20 in byte 1; opaque pixels and
    // padding stay 0.
    for (int y = height - 1; y >= 0; --y) {
      std::vector<uint8_t> row(mask_stride, 0);
      for (int x = 0; x < width; ++x)
        if (transparent(rows[y][x])) row[x / 8] |= uint8_t(0x80 >> (x % 8));
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  return out;
}

}  // namespace rc

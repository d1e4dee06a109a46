// Bitmaps (packed DIBs), icons (a DIB of twice the height: the image rows,
// then the mask rows, 1 = transparent) and cursors (the hot spot's x and
// y words, then an icon's form), read into colours a pixel.
#include "kernel/resource_forms.h"
#include "kernel/resource_reader.h"

namespace win16::resources {
namespace {

// Converts packed bitmaps of 1, 4, 8 or 24 bits into one top-down array of colours. ReadDib does
// the work for all three parsers, taking header, colour table, image rows and optional mask rows
// in that order; a cursor's hot spot is taken off first. This limit on each side bounds the sizes
// computed from the header.
constexpr int kMaxSide = 4096;

COLORREF Rgb(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }

// Reads the DIB at data; with_mask halves the height for the mask rows.
std::optional<Picture> ReadDib(std::span<const BYTE> data, bool with_mask) {
  ByteReader r(data);
  DWORD header = r.Dword();
  int32_t width = int32_t(r.Dword()), height = int32_t(r.Dword());
  WORD planes = r.Word(), bits = r.Word();
  DWORD compression = r.Dword();
  r.Dword();  // image size
  r.Dword();
  r.Dword();
  DWORD used = r.Dword();
  r.Dword();
  if (!r.ok() || header != 40 || planes != 1 || compression != 0) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return std::nullopt;
  bool top_down = height < 0;
  if (top_down) {
    // The mask loop below assumes rows stored bottom up.
    if (with_mask) return std::nullopt;
    height = -height;
  }
  if (with_mask) {
    if (height % 2) return std::nullopt;
    height /= 2;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  Picture p;
  p.width = width;
  p.height = height;
  p.bit_count = bits;
  // A count of zero means the full table, for example 16 colours at 4 bits.
  DWORD colours = bits <= 8 ? (used ? used : 1u << bits) : used;
  if (bits <= 8 && colours > (1u << bits)) return std::nullopt;
  for (DWORD i = 0; i < colours; ++i) {
    // The table stores blue, green, red and a spare byte.
    BYTE b = r.Byte(), g = r.Byte(), rd = r.Byte();
    r.Byte();
    p.palette.push_back(Rgb(rd, g, b));
  }
  // Rows are padded to four bytes: 10 pixels at 4 bits are 40 bits, giving (40 + 31) / 32 * 4 = 8
  // bytes.
  size_t stride = (size_t(width) * bits + 31) / 32 * 4;
  auto image = r.Bytes(stride * height);
  if (!r.ok()) return std::nullopt;
  p.pixels.resize(size_t(width) * height);
  for (int row = 0; row < height; ++row) {
    int y = top_down ? row : height - 1 - row;
    const BYTE* line = image.data() + stride * row;
    for (int x = 0; x < width; ++x) {
      COLORREF c;
      if (bits == 24) {
        c = Rgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
      } else {
        size_t bit = size_t(x) * bits;
        // The leftmost pixel is in the high bits. At 4 bits, x = 1 gives bit 4 and shift 0, the
        // low half of the first byte.
        unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A table shorter than the full range leaves some indexes without a colour.
        if (index >= p.palette.size()) return std::nullopt;
        c = p.palette[index];
      }
      p.pixels[size_t(y) * width + x] = c;
    }
  }
  if (with_mask) {
    size_t mask_stride = (size_t(width) + 31) / 32 * 4;
    auto mask = r.Bytes(mask_stride * height);
    if (!r.ok()) return std::nullopt;
    p.transparent.resize(size_t(width) * height);
    for (int row = 0; row < height; ++row) {
      int y = height - 1 - row;
      const BYTE* line = mask.data() + mask_stride * row;
      for (int x = 0; x < width; ++x) p.transparent[size_t(y) * width + x] = (line[x / 8] >> (7 - x % 8)) & 1;
    }
  }
  // A view into the caller's bytes, which must outlive the picture; anything after the last row
  // read is left out.
  p.dib = data.subspan(0, r.offset());
  return p;
}

}  // namespace

std::optional<Picture> ParseBitmap(std::span<const BYTE> data) { return ReadDib(data, false); }

std::optional<Picture> ParseIcon(std::span<const BYTE> data) { return ReadDib(data, true); }

std::optional<Picture> ParseCursor(std::span<const BYTE> data) {
  ByteReader r(data);
  POINT hot{int16_t(r.Word()), int16_t(r.Word())};
  if (!r.ok()) return std::nullopt;
  // The two successful word reads prove that at least four bytes exist.
  auto p = ReadDib(data.subspan(4), true);
  if (!p || hot.x >= p->width || hot.y >= p->height) return std::nullopt;
  p->hotspot = hot;
  return p;
}

}  // namespace win16::resources

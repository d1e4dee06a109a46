// Raster operations on small bitmaps: every one of the 256 ternary
// operations against the truth table its index byte spells, the
// monochrome/colour conversions both ways, transparent drawing with a mask
// (SRCAND then SRCPAINT, and 0xE20746 with a brush), stretching, and what a
// source smaller than the blit gives.
#include <array>
#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

// Known pixel lists are turned into bitmaps, GDI calls run on them through memory DCs, and the
// bits read back are compared with values worked out in plain C++. Colour pixels travel through
// Pack24 into CreateBitmap and return through GetBitmapBits and Unpack24; monochrome ones use
// Pack1 and Unpack1. Expected models a ternary operation without GDI, and Picture gives both
// masking tests the same input. Text and background colours are DC state that steers conversions
// between depths, so the order of SetBkColor, SetTextColor and BitBlt matters within a test.
constexpr int kSide = 8;
using Pixels = std::vector<uint32_t>;  // 0x00RRGGBB, rows top down

// Windows' packed 24-bit rows: B, G, R a pixel, rows padded to even bytes.
std::vector<BYTE> Pack24(const Pixels& p, int w, int h) {
  // The width in bits is rounded up to whole 16-bit words: 3 pixels are 72 bits, (72 + 15) / 16 =
  // 5 words, so 10 bytes with one byte of padding. Unpack24 and Read24 must use the same formula
  // or later rows would shift.
  const int row = ((w * 24 + 15) / 16) * 2;
  std::vector<BYTE> out(size_t(row * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = p[size_t(y * w + x)];
      BYTE* q = &out[size_t(y * row + x * 3)];
      q[0] = BYTE(v), q[1] = BYTE(v >> 8), q[2] = BYTE(v >> 16);
    }
  return out;
}
Pixels Unpack24(const std::vector<BYTE>& in, int w, int h) {
  const int row = ((w * 24 + 15) / 16) * 2;
  Pixels p(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const BYTE* q = &in[size_t(y * row + x * 3)];
      p[size_t(y * w + x)] = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16;
    }
  return p;
}
// Packs one bit a pixel with the leftmost pixel in the high bit, so x = 0 sets 0x80 and x = 7 sets
// 0x01. Rows are padded to 16 bits: a row of 8 pixels takes 2 bytes, the second left 0. Any
// nonzero entry in bits counts as 1.
std::vector<BYTE> Pack1(const std::vector<int>& bits, int w, int h) {
  const int row = ((w + 15) / 16) * 2;
  std::vector<BYTE> out(size_t(row * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bits[size_t(y * w + x)]) out[size_t(y * row + x / 8)] |= BYTE(0x80 >> (x % 8));
  return out;
}
// The inverse of Pack1: shifting by 7 - x % 8 brings the leftmost pixel down from the high bit,
// and the padding byte is skipped.
std::vector<int> Unpack1(const std::vector<BYTE>& in, int w, int h) {
  const int row = ((w + 15) / 16) * 2;
  std::vector<int> bits(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bits[size_t(y * w + x)] = (in[size_t(y * row + x / 8)] >> (7 - x % 8)) & 1;
  return bits;
}

// The packed vector is a temporary that lives until CreateBitmap returns. The caller owns the
// bitmap; handing it to a MemoryDC passes that on.
HBITMAP Colour(const Pixels& p, int w, int h) { return CreateBitmap(w, h, 1, 24, Pack24(p, w, h).data()); }
Pixels Read24(HBITMAP b, int w, int h) {
  std::vector<BYTE> bytes(size_t(((w * 24 + 15) / 16) * 2 * h));
  // The returned count must equal the whole buffer, which also checks that the bitmap's row
  // padding is the one assumed here.
  EXPECT_EQ(GetBitmapBits(b, LONG(bytes.size()), bytes.data()), LONG(bytes.size()));
  return Unpack24(bytes, w, h);
}
std::vector<int> Read1(HBITMAP b, int w, int h) {
  std::vector<BYTE> bytes(size_t(((w + 15) / 16) * 2 * h));
  EXPECT_EQ(GetBitmapBits(b, LONG(bytes.size()), bytes.data()), LONG(bytes.size()));
  return Unpack1(bytes, w, h);
}

// A memory DC holding a bitmap; both go at the end.
struct MemoryDC {
  HDC dc = 0;
  HBITMAP bitmap = 0, first = 0;
  // The bitmap that was selected before is kept in first, because the destructor has to put it
  // back before it can delete this one.
  explicit MemoryDC(HBITMAP b) : dc(CreateCompatibleDC(0)), bitmap(b) { first = HBITMAP(SelectObject(dc, b)); }
  ~MemoryDC() {
    // The order matters: GDI does not delete a bitmap that is still selected into a DC, so it is
    // swapped out first, then the DC goes, then the bitmap.
    SelectObject(dc, first);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// The result the index byte gives, bit by bit: bit (P<<2 | S<<1 | D).
uint32_t Expected(BYTE code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t out = 0;
  for (int bit = 0; bit < 24; ++bit) {
    // With P = 1, S = 0 and D = 1 the index is 5; for code 0xE2, binary 11100010, bit 5 is 1, so
    // the result bit is 1. Each of the 24 colour bits is looked up on its own.
    int index = int((p >> bit) & 1) << 2 | int((s >> bit) & 1) << 1 | int((d >> bit) & 1);
    out |= uint32_t((code >> index) & 1) << bit;
  }
  return out;
}

// Repeatable pseudo-random pixels: the same seed gives the same picture in every run. The unsigned
// multiplication wraps by definition, and the shift drops the lowest bits, which vary least in
// such a generator.
Pixels Noise(unsigned seed) {
  Pixels p(kSide * kSide);
  unsigned x = seed;
  for (auto& v : p) {
    x = x * 1103515245u + 12345u;
    v = (x >> 4) & 0xFFFFFF;
  }
  return p;
}

class Raster : public ::testing::Test {
 protected:
  // The session is a fixture member, so it exists before the test body starts and outlives the
  // MemoryDC locals, whose destructors still call GDI.
  win16test::Session session_;
};

TEST_F(Raster, EveryTernaryOperationFollowsItsIndexByteOnColourBitmaps) {
  const Pixels pattern = Noise(1), source = Noise(2), dest = Noise(3);
  MemoryDC src(Colour(source, kSide, kSide)), dst(Colour(dest, kSide, kSide));
  HBITMAP tile = Colour(pattern, kSide, kSide);
  // The tile is as large as the bitmap and is drawn from the corner, so pattern[i] lies on pixel i
  // and the two can be compared by index.
  HBRUSH brush = CreatePatternBrush(tile);
  HGDIOBJ old_brush = SelectObject(dst.dc, brush);
  const std::vector<BYTE> dest_bits = Pack24(dest, kSide, kSide);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    // The blit overwrites the destination, so its starting pixels are put back for each code;
    // otherwise D would be the result of the code before.
    SetBitmapBits(dst.bitmap, DWORD(dest_bits.size()), dest_bits.data());
    // The index byte belongs in bits 16 to 23 of the operation. The low word stays 0, so the
    // result has to come from the index byte alone.
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, kSide, kSide, src.dc, 0, 0, DWORD(code) << 16));
    Pixels got = Read24(dst.bitmap, kSide, kSide);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], Expected(BYTE(code), pattern[i], source[i], dest[i])) << "pixel " << i;
  }
  // The brush must be out of the DC before it is deleted.
  SelectObject(dst.dc, old_brush);
  DeleteObject(brush);
  DeleteObject(tile);
}

TEST_F(Raster, EveryTernaryOperationFollowsItsIndexByteOnMonochromeBitmaps) {
  // Pixel i of the row holds the combination i: P, S and D bits.
  std::vector<int> p(kSide * kSide), s(kSide * kSide), d(kSide * kSide);
  // The three low bits of i are P, S and D, so every row of 8 pixels runs through all eight
  // combinations, and i & 7 is directly the truth table index. For code 0x88, P and D aside from S
  // play no part but S and D must both be 1: only pixels 3 and 7 of a row become 1.
  for (int i = 0; i < kSide * kSide; ++i) p[size_t(i)] = (i >> 2) & 1, s[size_t(i)] = (i >> 1) & 1, d[size_t(i)] = i & 1;
  MemoryDC src(CreateBitmap(kSide, kSide, 1, 1, Pack1(s, kSide, kSide).data()));
  MemoryDC dst(CreateBitmap(kSide, kSide, 1, 1, nullptr));
  HBITMAP tile = CreateBitmap(kSide, kSide, 1, 1, Pack1(p, kSide, kSide).data());
  HBRUSH brush = CreatePatternBrush(tile);
  HGDIOBJ old_brush = SelectObject(dst.dc, brush);
  const std::vector<BYTE> dest_bits = Pack1(d, kSide, kSide);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    SetBitmapBits(dst.bitmap, DWORD(dest_bits.size()), dest_bits.data());
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, kSide, kSide, src.dc, 0, 0, DWORD(code) << 16));
    std::vector<int> got = Read1(dst.bitmap, kSide, kSide);
    for (int i = 0; i < kSide * kSide; ++i) ASSERT_EQ(got[size_t(i)], (code >> (i & 7)) & 1) << "pixel " << i;
  }
  SelectObject(dst.dc, old_brush);
  DeleteObject(brush);
  DeleteObject(tile);
}

TEST_F(Raster, ColourToMonochromeMakesTheSourceBackgroundOneAndMonochromeToColourUsesTextAndBackground) {
  const uint32_t blue = 0x0000FF, almost_blue = 0x0000FE, white = 0xFFFFFF, black = 0;
  // almost_blue differs from the background colour by one step in one channel, so it shows that
  // the match must be exact and not a nearest colour.
  Pixels colour = {blue, almost_blue, white, black, blue, 0x123456, blue, blue};
  MemoryDC src(Colour(colour, 8, 1));
  HDC fresh = CreateCompatibleDC(0);
  HBITMAP mono = CreateCompatibleBitmap(fresh, 8, 1);  // a fresh memory DC makes a monochrome bitmap
  BITMAP info{};
  ASSERT_EQ(GetObject(mono, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmWidth, 8);
  // The bitmap was never selected into this DC, so it outlives it and can be handed to mask.
  DeleteDC(fresh);
  MemoryDC mask(mono);
  // The source DC's background colour decides which pixels become 1. RGB puts red in the low byte,
  // the reverse of Pixels, so RGB(0, 0, 255) is the 0x0000FF of the list.
  SetBkColor(src.dc, RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(mask.dc, 0, 0, 8, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(Read1(mask.bitmap, 8, 1), (std::vector<int>{1, 0, 0, 0, 1, 0, 1, 1}));

  // The grey filling occurs in neither expected colour, so a pixel the blit missed would show.
  MemoryDC out(Colour(Pixels(8, 0x777777), 8, 1));
  // Going from monochrome to colour, the destination DC's colours count: 0 bits take the text
  // colour and 1 bits the background colour.
  SetTextColor(out.dc, RGB(1, 2, 3));
  SetBkColor(out.dc, RGB(250, 251, 252));
  ASSERT_TRUE(BitBlt(out.dc, 0, 0, 8, 1, mask.dc, 0, 0, SRCCOPY));
  const uint32_t text = 0x010203, bk = 0xFAFBFC;
  EXPECT_EQ(Read24(out.bitmap, 8, 1), (Pixels{bk, text, text, text, bk, text, bk, bk}));

  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP colour_bitmap = CreateCompatibleBitmap(screen, 3, 3);
  ASSERT_EQ(GetObject(colour_bitmap, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 24);
  DeleteObject(colour_bitmap);
  DeleteDC(screen);
}

// The picture: a blue key colour where the background shows through.
struct TransparentCase {
  Pixels image, background;
  std::vector<int> transparent;
};
TransparentCase Picture() {
  TransparentCase c;
  const uint32_t key = 0x0000FF;
  c.image = Noise(7);
  c.background = Noise(8);
  c.transparent.resize(c.image.size());
  for (size_t i = 0; i < c.image.size(); ++i) {
    // Pixels 0, 3, 5, 6, 9, 10 and so on get the key colour, 30 of the 64.
    if (i % 3 == 0 || i % 5 == 0) c.image[i] = key;
    // The flag follows the colour and not the index, so a noise pixel that happened to equal the
    // key would be marked just as the mask blit marks it.
    if (c.image[i] == key) c.transparent[i] = 1;
  }
  return c;
}

TEST_F(Raster, TransparentBitmapThroughMaskWithSrcAndThenSrcPaint) {
  TransparentCase c = Picture();
  MemoryDC image(Colour(c.image, kSide, kSide)), dest(Colour(c.background, kSide, kSide));
  MemoryDC mask(CreateBitmap(kSide, kSide, 1, 1, nullptr));
  SetBkColor(image.dc, RGB(0, 0, 255));
  // The mask has to be made while the image still holds its key colour and its DC has blue as
  // background; both change in the next steps.
  BitBlt(mask.dc, 0, 0, kSide, kSide, image.dc, 0, 0, SRCCOPY);  // 1 where the key colour is
  // The image's key pixels become black: D and not S, S white where the mask is 1.
  SetTextColor(image.dc, RGB(0, 0, 0));
  SetBkColor(image.dc, RGB(255, 255, 255));
  // Index 0x22 has bits 1 and 5 set, the cases D = 1 and S = 0, whatever P is. The image therefore
  // keeps its colours where the mask is 0.
  BitBlt(image.dc, 0, 0, kSide, kSide, mask.dc, 0, 0, 0x00220326);
  // The destination keeps its pixels where the mask is 1 and is black elsewhere,
  // then the image is painted in.
  SetTextColor(dest.dc, RGB(0, 0, 0));
  SetBkColor(dest.dc, RGB(255, 255, 255));
  BitBlt(dest.dc, 0, 0, kSide, kSide, mask.dc, 0, 0, SRCAND);
  // OR works as a plain copy here because one side is always black. Pixel 0 has the key:
  // background | 0 gives the background. Pixel 1, unless it is the key, gives 0 | image.
  BitBlt(dest.dc, 0, 0, kSide, kSide, image.dc, 0, 0, SRCPAINT);
  Pixels got = Read24(dest.bitmap, kSide, kSide);
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], c.transparent[i] ? c.background[i] : c.image[i]) << "pixel " << i;
}

TEST_F(Raster, DSPDxaxPaintsTheBrushWhereTheMaskIsOne) {
  TransparentCase c = Picture();
  MemoryDC image(Colour(c.image, kSide, kSide)), dest(Colour(c.background, kSide, kSide));
  MemoryDC mask(CreateBitmap(kSide, kSide, 1, 1, nullptr));
  SetBkColor(image.dc, RGB(0, 0, 255));
  BitBlt(mask.dc, 0, 0, kSide, kSide, image.dc, 0, 0, SRCCOPY);
  HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
  HGDIOBJ old = SelectObject(dest.dc, brush);
  // Black and white make S all zeros or all ones across a pixel, so the operation picks whole
  // pixels and does not mix colour bits.
  SetTextColor(dest.dc, RGB(0, 0, 0));
  SetBkColor(dest.dc, RGB(255, 255, 255));
  // Index 0xE2 sets bits 1, 5, 6 and 7: with S = 0 the result is D, with S = 1 it is P. One blit
  // thus does the choosing, without changing the mask.
  ASSERT_TRUE(BitBlt(dest.dc, 0, 0, kSide, kSide, mask.dc, 0, 0, 0x00E20746));
  Pixels got = Read24(dest.bitmap, kSide, kSide);
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], c.transparent[i] ? 0x0C2238u : c.background[i]) << "pixel " << i;
  SelectObject(dest.dc, old);
  DeleteObject(brush);
}

TEST_F(Raster, StretchRepeatsRowsAndASmallerSourceLeavesTheRestAlone) {
  Pixels strip(4 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) strip[size_t(y * 4 + x)] = uint32_t(y * 0x101010 + x);
  MemoryDC src(Colour(strip, 4, 8)), dst(Colour(Pixels(4 * 20, 0xABCDEF), 4, 20));
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 20, src.dc, 0, 0, 4, 8, SRCCOPY));
  Pixels got = Read24(dst.bitmap, 4, 20);
  // Row y comes from source row y * 8 / 20, rounded down: rows 0 to 2 from row 0, 3 and 4 from row
  // 1, 5 to 7 from row 2.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(got[size_t(y * 4 + x)], strip[size_t((y * 8 / 20) * 4 + x)]) << y;

  MemoryDC big(Colour(Pixels(10 * 10, 0xFF0000), 10, 10));
  ASSERT_TRUE(BitBlt(big.dc, 2, 2, 8, 8, src.dc, 0, 0, SRCCOPY));  // 4x8 of source, 8x8 asked
  got = Read24(big.bitmap, 10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      // Columns 2 to 5 receive the four source columns; columns 6 to 9 lie in the requested area
      // but have no source pixels and must stay red.
      bool copied = x >= 2 && x < 6 && y >= 2 && y < 10;
      EXPECT_EQ(got[size_t(y * 10 + x)], copied ? strip[size_t((y - 2) * 4 + x - 2)] : 0xFF0000u) << x << "," << y;
    }
}

TEST_F(Raster, DstInvertTwiceAndPatBltWithStockBrushes) {
  const Pixels start = Noise(9);
  MemoryDC dst(Colour(start, kSide, kSide));
  PatBlt(dst.dc, 1, 1, 5, 5, DSTINVERT);
  Pixels once = Read24(dst.bitmap, kSide, kSide);
  // Index kSide + 1 is pixel (1,1), the rectangle's first; pixel 0 lies outside it.
  EXPECT_EQ(once[size_t(kSide + 1)], start[size_t(kSide + 1)] ^ 0xFFFFFF);
  EXPECT_EQ(once[0], start[0]);
  PatBlt(dst.dc, 1, 1, 5, 5, DSTINVERT);
  EXPECT_EQ(Read24(dst.bitmap, kSide, kSide), start);

  HGDIOBJ old = SelectObject(dst.dc, GetStockObject(GRAY_BRUSH));
  PatBlt(dst.dc, 0, 0, kSide, kSide, PATCOPY);
  EXPECT_EQ(Read24(dst.bitmap, kSide, kSide), Pixels(kSide * kSide, 0x808080));
  PatBlt(dst.dc, 0, 0, kSide, 1, BLACKNESS);
  PatBlt(dst.dc, 0, 1, kSide, 1, WHITENESS);
  Pixels got = Read24(dst.bitmap, kSide, kSide);
  EXPECT_EQ(got[0], 0u);
  // Index kSide starts row 1, the one made white, so this also shows that BLACKNESS stopped after
  // one row.
  EXPECT_EQ(got[kSide], 0xFFFFFFu);
  EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 1, 1, SRCCOPY));  // reads a source it has not got
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
  EXPECT_EQ(CreateBitmap(8192, 8192, 1, 24, nullptr), 0);  // more than a bitmap may hold
  EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), 0);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0);  // no palette depths
  SelectObject(dst.dc, old);
}

TEST_F(Raster, DIBitsKeepExactColoursAndRowsBottomUp) {
  // A 3x2 DIB of 4 bits a pixel with a colour table, bottom row first.
  struct {
    // The header and colour table must follow each other directly, as the cast to BITMAPINFO below
    // expects.
    BITMAPINFOHEADER h;
    RGBQUAD colors[16];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 4, BI_RGB, 0, 0, 0, 2, 0};
  info.colors[0] = RGBQUAD{255, 0, 0, 0};      // pure blue
  info.colors[1] = RGBQUAD{192, 192, 192, 0};  // grey 192
  // Each row has 12 bits of pixels padded to 4 bytes, and the high half of a byte is the left
  // pixel: 0x10, 0x10 reads 1, 0, 1 and one unused half.
  const BYTE bits[8] = {0x01, 0x00, 0, 0, 0x10, 0x10, 0, 0};  // bottom: 0 1 0; top: 1 0 1
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP b = CreateDIBitmap(screen, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ASSERT_NE(b, 0);
  const uint32_t blue = 0x0000FF, grey = 0xC0C0C0;
  EXPECT_EQ(Read24(b, 3, 2), (Pixels{grey, blue, grey, blue, grey, blue}));
  BITMAPINFO out{};
  out.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // DIB rows are padded to 4 bytes, not 2 as in Pack24: 9 bytes become 12, so two rows need 24 and
  // the top row starts at byte 12.
  BYTE rows[24] = {};
  ASSERT_EQ(GetDIBits(screen, b, 0, 2, rows, &out, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[0], 255);  // bottom-left: blue, as B G R
  EXPECT_EQ(rows[2], 0);
  EXPECT_EQ(rows[12], 192);  // top-left: grey
  DeleteObject(b);
  DeleteDC(screen);
}

TEST_F(Raster, LoadBitmapKeepsTheResourcesExactColours) {
  HBITMAP strip = LoadBitmap(session_.instance(), MAKEINTRESOURCE(400));  // strip.grid of the tests' script
  ASSERT_NE(strip, 0);
  BITMAP info{};
  ASSERT_EQ(GetObject(strip, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 3);
  const uint32_t B = 0x0000FF, W = 0xFFFFFF, g = 0x808080;
  EXPECT_EQ(Read24(strip, 8, 3), (Pixels{B, B, B, B, W, W, W, W, B, W, W, B, g, g, g, g, B, B, B, B, W, g, g, W}));
  // An unknown id gives 0, and so does a known id with no instance to look it up in.
  EXPECT_EQ(LoadBitmap(session_.instance(), MAKEINTRESOURCE(9999)), 0);
  EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(400)), 0);
  DeleteObject(strip);
}

}  // namespace

// Bitmaps: made from Windows' packed bits (monochrome or colour), compatible
// with a DC, or from a device-independent bitmap (1, 4, 8, 24 or 32 bits a
// pixel with its colour table), and read back in either form. Colours stay
// exact; a colour drawn into a monochrome bitmap becomes white when it is
// light, black otherwise.
#include <cstring>

#include "gdi/objects.h"

namespace win16::gdi {
namespace {

// The largest bitmap made: 16 million pixels (64 MiB).
constexpr long long kMaxPixels = 4096LL * 4096LL;
// Zero sizes pass, so callers must deal with them. The side limit and the pixel limit both apply:
// 8192 x 2048 is just accepted, 8192 x 8192 is not.
bool SizeOk(long long w, long long h) { return w >= 0 && h >= 0 && w <= 8192 && h <= 8192 && w * h <= kMaxPixels; }

// Packed rows are padded to 16 bits: 10 monochrome pixels take 2 bytes, 3 pixels of 24 bits take
// 10.
size_t PackedRowBytes(int width, int bpp) { return size_t((width * bpp + 15) / 16) * 2; }
// DIB rows are padded to 32 bits instead, so the same 3 pixels of 24 bits take 12 bytes.
size_t DibRowBytes(int width, int bpp) { return size_t((width * bpp + 31) / 32) * 4; }

HBITMAP AddBitmap(std::shared_ptr<Surface> s) { return AddObject(Kind::kBitmap, Bitmap{std::move(s), 0}); }

// Rows run from the top down. Filling stops at the first pixel that count does not cover, and the
// pixels from there on keep their values.
void SetPacked(Surface& s, const BYTE* bits, size_t count, int bpp) {
  const size_t row = PackedRowBytes(s.width, bpp);
  for (int y = 0; y < s.height; ++y) {
    uint32_t* out = s.Row(y);
    const size_t base = size_t(y) * row;
    for (int x = 0; x < s.width; ++x) {
      if (bpp == 1) {
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by
        // 5.
        size_t at = base + size_t(x >> 3);
        if (at >= count) return;
        out[x] = (bits[at] >> (7 - (x & 7))) & 1 ? kWhitePixel : 0;
      } else {
        // The step is 3 or 4 bytes. Blue comes first, then green and red, and the fourth byte of a
        // 32-bit pixel is ignored.
        const size_t step = size_t(bpp / 8);
        size_t at = base + size_t(x) * step;
        if (at + 2 >= count) return;
        uint32_t p = uint32_t(bits[at]) | uint32_t(bits[at + 1]) << 8 | uint32_t(bits[at + 2]) << 16;
        out[x] = s.mono ? (p == kWhitePixel ? kWhitePixel : 0) : p;
      }
    }
  }
}

// Unlike SizeOk alone, this refuses empty images. The lower bound on biHeight also means that
// callers can negate a top-down height without overflow.
bool DibShape(const BITMAPINFOHEADER& h) {
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 && h.biHeight >= -8192 &&
         SizeOk(h.biWidth, h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight) && h.biCompression == BI_RGB &&
         (h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 24 || h.biBitCount == 32);
}

// Rows start..start+lines of a DIB (counted from its bottom row when the DIB
// is bottom up, as Windows counts them) into the surface.
int ReadDib(Surface& s, const BITMAPINFO* info, const BYTE* bits, UINT start, UINT lines) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!DibShape(h) || !bits) return 0;
  const int bpp = h.biBitCount;
  const int height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  const size_t row_bytes = DibRowBytes(int(h.biWidth), bpp);
  // The colour table follows the header at its stated size, so headers longer than
  // BITMAPINFOHEADER work too.
  const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
  // A biClrUsed of zero, or one not below the depth's maximum, means a full table. An 8-bit DIB
  // with biClrUsed = 16 has 16 entries, and indexes from 16 up come out black.
  const unsigned colors = bpp <= 8 ? (h.biClrUsed && h.biClrUsed < (1u << bpp) ? h.biClrUsed : 1u << bpp) : 0;
  int done = 0;
  for (UINT i = 0; i < lines && int(start + i) < height; ++i) {
    const int dib_row = int(start + i);  // in storage order
    // For a height of 10, stored row 0 is y = 9 when bottom up and y = 0 when top down. The DIB's
    // height counts here, not the surface's.
    const int y = h.biHeight > 0 ? height - 1 - dib_row : dib_row;
    // The caller's bits begin at row start, so the offset uses i and not dib_row.
    const BYTE* in = bits + size_t(i) * row_bytes;
    // Rows that fall outside the surface are counted too, as they have been consumed from the
    // input.
    ++done;
    if (y < 0 || y >= s.height) continue;
    uint32_t* out = s.Row(y);
    for (int x = 0; x < s.width && x < h.biWidth; ++x) {
      uint32_t p = 0;
      if (bpp <= 8) {
        // At 4 bits a pixel the even x is in the high half of the byte; at 1 bit the leftmost
        // pixel is the highest bit.
        unsigned index = bpp == 8 ? in[x] : bpp == 4 ? (in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F
                                                     : (in[x >> 3] >> (7 - (x & 7))) & 1;
        if (index < colors) p = uint32_t(table[index].rgbRed) << 16 | uint32_t(table[index].rgbGreen) << 8 |
                                table[index].rgbBlue;
      } else {
        const BYTE* q = in + size_t(x) * size_t(bpp / 8);
        p = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
      }
      // The pixel holds red in its high byte while a COLORREF holds it in the low one, hence the
      // conversion before the choice of black or white.
      out[x] = s.mono ? MonoFromColor(ColorFromPixel(p)) : p;
    }
  }
  return done;
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

// Only depths of 1, 24 and 32 are accepted. No byte count is passed, so bits must hold every row
// at its full 16-bit padded length.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (!SizeOk(width, height) || planes != 1) return 0;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
  // An empty size gives a 1x1 monochrome bitmap, whatever depth was asked for.
  if (width == 0 || height == 0) width = height = 1, bitsPerPixel = 1;
  auto s = MakeSurface(width, height, bitsPerPixel == 1);
  if (bits) {
    SetPacked(*s, static_cast<const BYTE*>(bits), PackedRowBytes(width, int(bitsPerPixel)) * size_t(height),
              int(bitsPerPixel));
  }
  return AddBitmap(s);
}

// CreateBitmap does the checks and derives the row length from width and depth, so bmWidthBytes
// has no effect.
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
  if (!bitmap) return 0;
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

// The depth follows the surface now in the DC. A new memory DC holds a monochrome bitmap, so
// asking with it gives a monochrome result.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DC* dc = FindDC(hdc);
  if (!dc || !SizeOk(width, height)) return 0;
  if (width == 0 || height == 0) return AddBitmap(MakeSurface(1, 1, true));
  return AddBitmap(MakeSurface(width, height, dc->surface->mono));
}

// The header fixes the size, while info describes the bits. ReadDib checks info's own header
// again, since the two can differ. Without a valid DC the bitmap is in colour, and if the bits
// cannot be read the bitmap is still returned.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT) {
  DC* dc = FindDC(hdc);
  if (!header || !DibShape(*header)) return 0;
  const int height = header->biHeight > 0 ? header->biHeight : -header->biHeight;
  auto s = MakeSurface(int(header->biWidth), height, dc && dc->surface->mono);
  if ((init & CBM_INIT) && info && bits)
    ReadDib(*s, info, static_cast<const BYTE*>(bits), 0, UINT(height));
  return AddBitmap(s);
}

// Returns the number of rows consumed, 0 on failure. The last argument is ignored: the table is
// always read as RGBQUAD entries, not as palette indexes.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  ObjectRef b = FindObject(bitmap, Kind::kBitmap);
  if (!b || !info) return 0;
  return ReadDib(*b->As<Bitmap>().surface, info, static_cast<const BYTE*>(bits), start, lines);
}

// With no bits, fills in the header (1 bit a pixel for a monochrome bitmap,
// 24 otherwise); with bits, writes rows of the depth the header asks for
// (1, 24 or 32), bottom up unless biHeight is negative.
int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  ObjectRef b = FindObject(bitmap, Kind::kBitmap);
  if (!b || !info) return 0;
  Surface& s = *b->As<Bitmap>().surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biBitCount = s.mono ? 1 : 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(DibRowBytes(s.width, h.biBitCount) * size_t(s.height));
    return s.height;
  }
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 24 && bpp != 32) return 0;
  if (bpp == 1) {
    // The table matches the bits set below, 0 for black and 1 for white. The caller's info must
    // have room for both entries.
    info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
    (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
  }
  // The row length comes from the bitmap's width, not from biWidth, so the caller's buffer must be
  // sized for the bitmap.
  const size_t row_bytes = DibRowBytes(s.width, bpp);
  BYTE* out = static_cast<BYTE*>(bits);
  int done = 0;
  for (UINT i = 0; i < lines && int(start + i) < s.height; ++i, ++done) {
    const int dib_row = int(start + i);
    const int y = h.biHeight >= 0 ? s.height - 1 - dib_row : dib_row;
    BYTE* row = out + size_t(i) * row_bytes;
    // Clearing first gives zero padding and a zero fourth byte at 32 bits, and lets the monochrome
    // case only set bits.
    memset(row, 0, row_bytes);
    const uint32_t* in = s.Row(y);
    for (int x = 0; x < s.width; ++x) {
      uint32_t p = in[x];
      if (bpp == 1) {
        if (p == kWhitePixel) row[x >> 3] |= BYTE(0x80 >> (x & 7));
      } else {
        BYTE* q = row + size_t(x) * size_t(bpp / 8);
        q[0] = BYTE(p), q[1] = BYTE(p >> 8), q[2] = BYTE(p >> 16);
      }
    }
  }
  return done;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
  ObjectRef b = FindObject(bitmap, Kind::kBitmap);
  if (!b || !bits) return 0;
  Surface& s = *b->As<Bitmap>().surface;
  // A colour bitmap is exchanged at 24 bits a pixel here and in GetBitmapBits, even if it was
  // created from 32-bit data.
  const int bpp = s.mono ? 1 : 24;
  const size_t whole = PackedRowBytes(s.width, bpp) * size_t(s.height);
  // Surplus bytes are ignored. With a short count only the leading pixels change, and the return
  // value is the number of bytes accepted.
  const size_t n = count < whole ? count : whole;
  SetPacked(s, static_cast<const BYTE*>(bits), n, bpp);
  return LONG(n);
}

// The whole bitmap is packed first and then cut to count, so a partial read may end inside a row.
// A 10x4 monochrome bitmap packs into 8 bytes.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  ObjectRef b = FindObject(bitmap, Kind::kBitmap);
  if (!b || !bits || count <= 0) return 0;
  Surface& s = *b->As<Bitmap>().surface;
  const int bpp = s.mono ? 1 : 24;
  const size_t row = PackedRowBytes(s.width, bpp);
  std::vector<BYTE> packed(row * size_t(s.height), 0);
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* in = s.Row(y);
    BYTE* out = packed.data() + size_t(y) * row;
    for (int x = 0; x < s.width; ++x) {
      if (bpp == 1) {
        if (in[x] == kWhitePixel) out[x >> 3] |= BYTE(0x80 >> (x & 7));
      } else {
        out[x * 3] = BYTE(in[x]), out[x * 3 + 1] = BYTE(in[x] >> 8), out[x * 3 + 2] = BYTE(in[x] >> 16);
      }
    }
  }
  const size_t n = size_t(count) < packed.size() ? size_t(count) : packed.size();
  memcpy(bits, packed.data(), n);
  return LONG(n);
}

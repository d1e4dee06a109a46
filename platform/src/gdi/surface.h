// A surface is a rectangle of pixels GDI draws into: the session's screen or
// a memory bitmap (a printer's page later). Every surface keeps one 32-bit
// word a pixel, 0x00RRGGBB; a monochrome surface keeps only 0 (black) and
// 0x00FFFFFF (white), so the raster operations work on both alike.
#pragma once

#include <cstdint>
#include <cwchar>
#include <memory>
#include <mutex>
#include <vector>

#include "win/types.h"

namespace win16::gdi {

constexpr uint32_t kWhitePixel = 0x00FFFFFF;

struct Surface {
  int width = 0;
  int height = 0;
  bool mono = false;
  bool is_screen = false;
  std::vector<uint32_t> pixels;  // width * height, rows top down
  // Held while the screen is drawn and while the display backend copies it;
  // memory bitmaps are touched by the running task only.
  std::mutex lock;

  uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
};

std::shared_ptr<Surface> MakeSurface(int width, int height, bool mono);

// Sets n pixels to one value: the C library's wide-character fill is its
// vectorised fill of 32-bit words.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset fills 32-bit pixels");
inline void FillPixels(uint32_t* p, size_t n, uint32_t value) {
  if (n) wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(value), n);
}

inline uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// The monochrome pixel a colour becomes when drawn on a monochrome surface
// (not a blit: a blit converts by the source's background colour).
inline uint32_t MonoFromColor(COLORREF c) {
  unsigned sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
  return sum >= 384 ? kWhitePixel : 0;
}
inline uint32_t PixelOn(const Surface& s, COLORREF c) {
  return s.mono ? MonoFromColor(c & 0xFFFFFF) : PixelFromColor(c & 0xFFFFFF);
}

// A rectangle in surface co-ordinates, right and bottom exclusive.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
inline Box Intersect(const Box& a, const Box& b) {
  Box r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
        a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.Empty()) r = Box{};
  return r;
}
inline Box BoxOf(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// ---- The screen ----------------------------------------------------------
// One per session, made on first use: WIN16.INI [display] size=WxH (800x600
// when absent or unusable).
std::shared_ptr<Surface> Screen();
// Everything drawn on the screen reports the box it changed; the display
// backend presents it. Called with the screen's lock released.
void ScreenChanged(const Box& box);

}  // namespace win16::gdi

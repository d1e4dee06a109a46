// The session's screen: one true-colour framebuffer, its size from WIN16.INI
// [display] size=WxH, and SaveScreenBitmap writing it as a BMP file.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "display/display.h"
#include "gdi/surface.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace win16::gdi {
namespace {

// Holds one framebuffer, made on first use, and writes it out as a 24-bit BMP. Screen() makes the
// surface under the slot's lock and hands out shared pointers to it. The slot's lock guards only
// that pointer, while the surface's own lock guards its pixels. SaveScreenBitmap takes the two one
// after the other, not nested.
struct ScreenSlot {
  std::mutex lock;
  std::shared_ptr<Surface> screen;
};

ScreenSlot& Slot() {
  static ScreenSlot slot;
  return slot;
}

// Writes the outputs only when the entire setting is usable, so the caller's 800 by 600 stands
// otherwise: "1024x768" is taken, "1024" converts one field of three, and "5000x600" is over the
// limit.
void ReadSize(int* width, int* height) {
  char value[32];
  GetPrivateProfileString("display", "size", "", value, sizeof value, "WIN16.INI");
  int w = 0, h = 0;
  char x = 0;
  if (sscanf(value, "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w >= 64 && h >= 64 && w <= 4096 &&
      h <= 4096) {
    *width = w;
    *height = h;
  }
}

void Put16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

// A negative size becomes 0 and gives an empty surface. Monochrome surfaces start black, colour
// ones white.
std::shared_ptr<Surface> MakeSurface(int width, int height, bool mono) {
  auto s = std::make_shared<Surface>();
  s->width = width > 0 ? width : 0;
  s->height = height > 0 ? height : 0;
  s->mono = mono;
  s->pixels.assign(size_t(s->width) * size_t(s->height), mono ? 0 : kWhitePixel);
  return s;
}

std::shared_ptr<Surface> Screen() {
  ScreenSlot& slot = Slot();
  std::lock_guard<std::mutex> guard(slot.lock);
  if (!slot.screen) {
    int width = 800, height = 600;
    ReadSize(&width, &height);
    slot.screen = MakeSurface(width, height, false);
    slot.screen->is_screen = true;
  }
  return slot.screen;
}

// Whoever still holds the old surface keeps it alive; the next Screen() reads the size again.
void ForgetScreen() {
  ScreenSlot& slot = Slot();
  std::lock_guard<std::mutex> guard(slot.lock);
  slot.screen.reset();
}

void ScreenChanged(const Box& box) {
  if (!box.Empty()) display::ScreenChanged(box);
}

}  // namespace win16::gdi

// 24 bits a pixel, rows bottom up and padded to four bytes, as Windows
// writes a BMP file.
namespace win16 {

BOOL SaveScreenBitmap(const char* host_path) {
  using namespace gdi;
  if (!host_path) return FALSE;
  auto screen = gdi::Screen();
  const int w = screen->width, h = screen->height;
  // Rounds up to a multiple of four: 5 pixels are 15 bytes, and 18 with the low bits cleared gives
  // 16.
  const unsigned row = unsigned(w * 3 + 3) & ~3u;
  std::string out;
  out.reserve(54 + size_t(row) * size_t(h));
  out += "BM";
  Put32(out, 54 + row * unsigned(h));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, unsigned(w));
  Put32(out, unsigned(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, row * unsigned(h));
  Put32(out, 3780);  // 96 dots an inch
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  {
    // Held only while the pixels are copied to memory, so drawing doesn't wait for the disk.
    std::lock_guard<std::mutex> guard(screen->lock);
    for (int y = h - 1; y >= 0; --y) {
      const uint32_t* p = screen->Row(y);
      size_t start = out.size();
      for (int x = 0; x < w; ++x) {
        out += char(p[x] & 0xFF);
        out += char((p[x] >> 8) & 0xFF);
        out += char((p[x] >> 16) & 0xFF);
      }
      out.append(row - (out.size() - start), '\0');
    }
  }
  FILE* f = fopen(host_path, "wb");
  if (!f) return FALSE;
  bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first so that it runs even after a short write; its own failure counts too, as
  // buffered bytes may be written only then.
  ok = fclose(f) == 0 && ok;
  return ok ? TRUE : FALSE;
}

}  // namespace win16

// What every drawing call shares: turning a DC's logical rectangle into the
// clipped boxes of its surface, the colours of its pen, brush and text on
// that surface, and the screen's lock and change notice around a drawing.
#pragma once

#include <mutex>
#include <vector>

#include "gdi/objects.h"

namespace win16::gdi {

inline Box ToSurface(const DC& dc, int left, int top, int right, int bottom) {
  return Box{left + dc.origin.x, top + dc.origin.y, right + dc.origin.x, bottom + dc.origin.y};
}

// The parts of a surface box that the DC's clip lets through.
inline std::vector<Box> Clipped(const DC& dc, const Box& box) {
  std::vector<Box> out;
  for (const Box& c : dc.clip) {
    Box b = Intersect(c, box);
    if (!b.Empty()) out.push_back(b);
  }
  return out;
}

inline bool InClip(const DC& dc, int x, int y) {
  for (const Box& c : dc.clip)
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  return false;
}

// Held around one drawing call: the screen's lock while it draws, and the
// notice of the box it changed once the lock is released.
class Drawing {
 public:
  explicit Drawing(DC& dc) : surface_(*dc.surface) {
    if (surface_.is_screen) lock_ = std::unique_lock<std::mutex>(surface_.lock);
  }
  ~Drawing() {
    if (!surface_.is_screen) return;
    lock_.unlock();
    ScreenChanged(changed_);
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  void Changed(const Box& b) {
    if (b.Empty()) return;
    if (changed_.Empty()) {
      changed_ = b;
      return;
    }
    changed_ = Box{std::min(changed_.left, b.left), std::min(changed_.top, b.top), std::max(changed_.right, b.right),
                   std::max(changed_.bottom, b.bottom)};
  }
  Surface& surface() { return surface_; }

 private:
  Surface& surface_;
  std::unique_lock<std::mutex> lock_;
  Box changed_;
};

// The brush's pattern as the DC's surface sees it: a solid pixel, or an 8x8
// tile (monochrome tiles take the DC's text colour for 0, background for 1).
struct PatternPixels {
  bool none = false;  // a null brush
  bool solid = true;
  uint32_t pixel = 0;
  uint32_t tile[64] = {};
  int org_x = 0, org_y = 0;  // surface position of the tile's (0, 0)
  uint32_t At(int x, int y) const { return solid ? pixel : tile[((y - org_y) & 7) * 8 + ((x - org_x) & 7)]; }
};
PatternPixels PatternOf(const DC& dc, const Object* brush);

// Fills surface boxes, already clipped, with the ROP's result of pattern and
// destination (a ROP that reads no source).
void FillBoxes(Drawing& drawing, const std::vector<Box>& boxes, const PatternPixels& pattern, BYTE rop);

// Evaluates one ternary raster operation on 24-bit pixels.
inline uint32_t Rop3(BYTE rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((rop >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & kWhitePixel;
}
inline bool RopUsesSource(BYTE rop) { return (((rop >> 2) ^ rop) & 0x33) != 0; }
inline bool RopUsesPattern(BYTE rop) { return (((rop >> 4) ^ rop) & 0x0F) != 0; }

}  // namespace win16::gdi

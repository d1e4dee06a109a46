// Icon objects and DrawIcon.
#include "gdi/icons.h"

#include "gdi/draw.h"

namespace win16::gdi {

// Keeps icons as two pixel arrays behind GDI handles and combines them with a DC's surface.
// Creation converts mask and colours to pixels once, so drawing is an AND and an XOR a pixel, plus
// a colour conversion on monochrome surfaces. Drawing goes box by box through the DC's clip.
HICON CreateIconObject(int width, int height, const std::vector<BYTE>& and_mask,
                       const std::vector<COLORREF>& xor_image) {
  const size_t n = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0);
  if (n == 0 || width > 256 || height > 256 || and_mask.size() != n || xor_image.size() != n) return 0;
  Icon icon;
  icon.width = width, icon.height = height;
  icon.and_mask.resize(n);
  icon.xor_image.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // Widened to a whole pixel, so that the AND keeps or clears all its colour bits.
    icon.and_mask[i] = and_mask[i] ? kWhitePixel : 0;
    icon.xor_image[i] = PixelFromColor(xor_image[i] & 0xFFFFFF);
  }
  return AddObject(Kind::kIcon, std::move(icon));
}

BOOL DestroyIconObject(HICON icon) {
  if (!FindObject(icon, Kind::kIcon)) return FALSE;
  RemoveObject(icon);
  return TRUE;
}

bool IconSize(HICON icon, int* width, int* height) {
  ObjectRef o = FindObject(icon, Kind::kIcon);
  if (!o) return false;
  if (width) *width = o->As<Icon>().width;
  if (height) *height = o->As<Icon>().height;
  return true;
}

}  // namespace win16::gdi

using namespace win16::gdi;

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  DC* dc = FindDC(hdc);
  ObjectRef o = FindObject(icon, Kind::kIcon);
  if (!dc || !o) return FALSE;
  const Icon& ic = o->As<Icon>();
  const Box target = ToSurface(*dc, x, y, x + ic.width, y + ic.height);
  std::vector<Box> boxes = Clipped(*dc, target);
  // An icon clipped away entirely counts as drawn, without taking the screen's lock.
  if (boxes.empty()) return TRUE;
  Drawing drawing(*dc);
  Surface& s = drawing.surface();
  for (const Box& b : boxes) {
    for (int py = b.top; py < b.bottom; ++py) {
      uint32_t* row = s.Row(py);
      const size_t base = size_t(py - target.top) * size_t(ic.width);
      for (int px = b.left; px < b.right; ++px) {
        // Counted from the unclipped target: with target.left 10 and a box starting at 14, the row
        // begins at the icon's column 4.
        size_t i = base + size_t(px - target.left);
        uint32_t image = ic.xor_image[i];
        if (s.mono) image = MonoFromColor(ColorFromPixel(image));
        row[px] = (row[px] & ic.and_mask[i]) ^ image;
      }
    }
    drawing.Changed(b);
  }
  return TRUE;
}

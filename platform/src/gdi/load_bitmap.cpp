// LoadBitmap: a bitmap resource of a module made into a GDI bitmap. Its
// colours stay exact (the pure blue and white that programs treat as
// transparent keys among them); a bitmap of one bit a pixel whose colours
// are black and white becomes a monochrome bitmap, as in Windows.
#include "gdi/objects.h"
#include "kernel/resource_forms.h"
#include "win/resources.h"

using namespace win16::gdi;

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name) {
  if (!hInstance || !name) return 0;  // the system's own bitmaps are not kept
  HRSRC found = FindResource(hInstance, name, RT_BITMAP);
  if (!found) return 0;
  const DWORD size = SizeofResource(hInstance, found);
  HGLOBAL data = LoadResource(hInstance, found);
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
  std::optional<win16::resources::Picture> picture;
  if (bytes) picture = win16::resources::ParseBitmap(std::span<const BYTE>(bytes, size));
  UnlockResource(data);
  FreeResource(data);
  if (!picture || picture->width <= 0 || picture->height <= 0) return 0;
  const auto& pal = picture->palette;
  const bool mono = picture->bit_count == 1 && pal.size() == 2 && (pal[0] & 0xFFFFFF) == RGB(0, 0, 0) &&
                    (pal[1] & 0xFFFFFF) == RGB(255, 255, 255);
  auto surface = MakeSurface(picture->width, picture->height, mono);
  for (size_t i = 0; i < surface->pixels.size() && i < picture->pixels.size(); ++i)
    surface->pixels[i] = PixelFromColor(picture->pixels[i] & 0xFFFFFF);
  return AddObject(Kind::kBitmap, Bitmap{surface, 0});
}

// GDI's objects as the layer keeps them: pens, brushes, fonts, bitmaps,
// icons and DCs, each behind a 16-bit handle of the layer's handle table.
// A DC holds the objects selected into it, so deleting one that is still
// selected never leaves the DC drawing with freed memory.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "gdi/dc.h"
#include "gdi/surface.h"
#include "win/gdi.h"

namespace win16::gdi {

struct Face;     // fonts.h
struct Printer;  // printer.h

enum class Kind { kPen, kBrush, kFont, kBitmap, kIcon, kDC };

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};
struct Brush {
  int style = BS_SOLID;
  COLORREF color = 0;
  std::shared_ptr<Surface> pattern;  // 8x8, for BS_PATTERN
};
struct Font {
  LOGFONT log{};
  std::shared_ptr<const Face> face;
};
struct Bitmap {
  std::shared_ptr<Surface> surface;
  HDC selected_in = 0;  // a bitmap is selected into one DC at a time
};
// An icon as Windows draws one: the screen ANDed with the mask, then XORed
// with the image. and_mask holds 0 or kWhitePixel a pixel, xor_image colours.
struct Icon {
  int width = 0, height = 0;
  std::vector<uint32_t> and_mask;
  std::vector<uint32_t> xor_image;
};

struct Object;
using ObjectRef = std::shared_ptr<Object>;

struct DCState {
  ObjectRef pen, brush, font;
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  POINT position{0, 0};
};
struct DC {
  DCKind kind = DCKind::kMemory;
  HWND hwnd = 0;
  bool own_dc = false;
  std::shared_ptr<Surface> surface;
  POINT origin{0, 0};
  std::vector<Box> clip;  // surface co-ordinates
  DCState state;
  ObjectRef bitmap;        // memory DCs: the bitmap selected
  ObjectRef first_bitmap;  // the 1x1 monochrome bitmap a memory DC starts with
  std::vector<std::pair<DCState, ObjectRef>> saved;
  std::shared_ptr<Printer> printer;  // printer DCs: the printer and its job
};

struct Object {
  WORD handle = 0;
  Kind kind;
  bool stock = false;
  std::variant<Pen, Brush, Font, Bitmap, Icon, DC> data;

  template <typename T>
  T& As() { return std::get<T>(data); }
  template <typename T>
  const T& As() const { return std::get<T>(data); }
};

// The handle table of GDI. Add returns 0 when the table is full.
WORD AddObject(Kind kind, std::variant<Pen, Brush, Font, Bitmap, Icon, DC> data);
ObjectRef FindObject(WORD handle, Kind kind);
ObjectRef FindAnyObject(WORD handle);
void RemoveObject(WORD handle);
// The session's stock objects (made with the session, never deleted).
ObjectRef StockObject(int index);

// The DC of a handle, or nullptr.
DC* FindDC(HDC hdc);
// A DC with a fresh DC's attributes over a surface, clipped to all of it.
DC NewDC(DCKind kind, std::shared_ptr<Surface> surface);
HBRUSH SysColorBrush(int index);
// A brush argument: a brush handle, or COLOR_x + 1 for a system colour.
ObjectRef BrushOf(HBRUSH brush);

}  // namespace win16::gdi

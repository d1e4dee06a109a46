// GDI's handle table and stock objects, and the one place GDI joins the
// session: when the session ends every object, the stock ones and the screen
// go with it.
#include "gdi/objects.h"

#include <array>
#include <cstring>
#include <mutex>

#include "core/core.h"
#include "core/handle_table.h"
#include "core/subsystems.h"
#include "gdi/fonts.h"

namespace win16::gdi {

// Maps 16-bit handles to shared objects and creates stock objects on first request. Lookups return
// a reference that keeps the object alive even if its handle is removed meanwhile. Table and stock
// slots share the core's recursive table lock, which lets StockObject hold it while MakeStock adds
// and finds objects. At session end both are emptied, so a later request builds the stock objects
// anew.
void ForgetScreen();  // screen.cpp

namespace {

// The stock objects of GetStockObject, then the brushes of the system colours.
constexpr int kStockCount = 17;
// Colours count from 0, hence the + 1; the brush of colour x sits in stock slot 17 + x.
constexpr int kSysColorBrushes = COLOR_BTNHIGHLIGHT + 1;

struct Table {
  // The range given here is clear of the small COLOR_x + 1 values that BrushOf takes as brushes.
  core::HandleTable<Object> objects{0x4000, 0xEFFF};
  std::array<ObjectRef, kStockCount + kSysColorBrushes> stock;
};

// Built on first call, so it does not depend on the order in which files initialise their statics.
Table& TheTable() {
  static Table table;
  return table;
}

void OnSessionEnd() {
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    Table& t = TheTable();
    t.objects.Clear();
    t.stock = {};
  }
  // Runs after the block above has released the table's lock.
  ForgetScreen();
}

const core::Subsystem kGdi{"gdi", core::kRankGdi, nullptr, &OnSessionEnd};
// Exists for its initialiser, which registers GDI at program start; kGdi has to be defined before
// it.
const bool kJoined = (core::JoinSession(&kGdi), true);

// Called with the table's lock held. Fonts then take FaceFor's own lock inside it, so code under
// that lock must not wait for the table. An index with no case yields null.
ObjectRef MakeStock(int index) {
  auto make = [](Kind kind, std::variant<Pen, Brush, Font, Bitmap, Icon, DC> data) {
    WORD h = AddObject(kind, std::move(data));
    ObjectRef o = FindAnyObject(h);
    if (o) o->stock = true;
    return o;
  };
  auto brush = [&](int style, COLORREF c) { return make(Kind::kBrush, Brush{style, c, nullptr}); };
  auto pen = [&](int style, COLORREF c) { return make(Kind::kPen, Pen{style, 1, c}); };
  auto font = [&](StockFace face) { return make(Kind::kFont, Font{StockLogFont(face), FaceFor(StockLogFont(face))}); };
  if (index >= kStockCount) return brush(BS_SOLID, GetSysColor(index - kStockCount));
  switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return font(StockFace::kFixed);
    case ANSI_VAR_FONT: return font(StockFace::kVariable);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return font(StockFace::kSystem);
    default: return nullptr;
  }
}

}  // namespace

// The handle is filled in before the lock is released, so no other thread can find the object with
// handle 0. If the table is full the object is freed on return.
WORD AddObject(Kind kind, std::variant<Pen, Brush, Font, Bitmap, Icon, DC> data) {
  auto object = std::make_shared<Object>(Object{0, kind, false, std::move(data)});
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  WORD h = TheTable().objects.Add(object);
  object->handle = h;
  return h;
}

ObjectRef FindAnyObject(WORD handle) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  return TheTable().objects.Get(handle);
}

// Checking the kind here is what lets callers use As<T>, which throws on a mismatch.
ObjectRef FindObject(WORD handle, Kind kind) {
  ObjectRef o = FindAnyObject(handle);
  return o && o->kind == kind ? o : nullptr;
}

void RemoveObject(WORD handle) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  TheTable().objects.Remove(handle);
}

// A slot left null by a failed creation is tried again on the next call.
ObjectRef StockObject(int index) {
  if (index < 0 || index >= kStockCount + kSysColorBrushes) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  ObjectRef& slot = TheTable().stock[index];
  if (!slot) slot = MakeStock(index);
  return slot;
}

// The pointer owns nothing: it is valid only while the table or another reference keeps the DC.
DC* FindDC(HDC hdc) {
  ObjectRef o = FindObject(hdc, Kind::kDC);
  return o ? &o->As<DC>() : nullptr;
}

HBRUSH SysColorBrush(int index) {
  if (index < 0 || index >= kSysColorBrushes) return 0;
  ObjectRef o = StockObject(kStockCount + index);
  return o ? o->handle : 0;
}

// Value 1 means colour 0, so 0 stays free to mean no brush.
ObjectRef BrushOf(HBRUSH brush) {
  if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1) return FindObject(SysColorBrush(brush - 1), Kind::kBrush);
  return FindObject(brush, Kind::kBrush);
}

}  // namespace win16::gdi

using namespace win16::gdi;

HGDIOBJ GetStockObject(int object) {
  if (object < 0 || object > SYSTEM_FIXED_FONT) return 0;
  ObjectRef o = StockObject(object);
  return o ? o->handle : 0;
}

// A stock object is never deleted; a bitmap still selected into a DC and a
// DC itself are refused, as Windows refuses them.
BOOL DeleteObject(HGDIOBJ object) {
  ObjectRef o = FindAnyObject(object);
  if (!o || o->kind == Kind::kDC) return FALSE;
  if (o->stock) return TRUE;
  // selected_in may name a DC that has since gone; FindDC then returns null and the bitmap can be
  // deleted.
  if (o->kind == Kind::kBitmap && o->As<Bitmap>().selected_in && FindDC(o->As<Bitmap>().selected_in)) return FALSE;
  RemoveObject(object);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  ObjectRef o = FindAnyObject(object);
  if (!o || size < 0) return 0;
  // A short buffer gets the first size bytes and that count; a null buffer gets nothing, and the
  // full record size is returned.
  auto copy = [&](const auto& record) {
    int n = size < int(sizeof record) ? size : int(sizeof record);
    if (buffer) memcpy(buffer, &record, size_t(n));
    return buffer ? n : int(sizeof record);
  };
  switch (o->kind) {
    case Kind::kPen: {
      const Pen& p = o->As<Pen>();
      LOGPEN lp{UINT(p.style), POINT{int16_t(p.width), 0}, p.color};
      return copy(lp);
    }
    case Kind::kBrush: {
      const Brush& b = o->As<Brush>();
      LOGBRUSH lb{UINT(b.style), b.color, 0};
      return copy(lb);
    }
    case Kind::kFont: return copy(o->As<Font>().log);
    case Kind::kBitmap: {
      const Surface& s = *o->As<Bitmap>().surface;
      int bpp = s.mono ? 1 : 24;
      // Row bytes round up to whole 16-bit words: 17 monochrome pixels give (17 + 15) / 16 * 2 =
      // 4, and 3 pixels of 24 bits give 87 / 16 * 2 = 10.
      BITMAP bm{0, s.width, s.height, ((s.width * bpp + 15) / 16) * 2, 1, BYTE(bpp), nullptr};
      return copy(bm);
    }
    default: return 0;
  }
}

// Device contexts: the screen DC, memory DCs, the window DCs USER makes,
// their attributes (colours, background mode, saved states) and the
// device's capabilities.
#include <cstring>

#include "gdi/draw.h"
#include "gdi/objects.h"
#include "gdi/printer.h"

namespace win16::gdi {
namespace {

// The bitmap goes into the object table as well, because DeleteDC later removes it by its handle.
ObjectRef FirstMonoBitmap() {
  WORD h = AddObject(Kind::kBitmap, Bitmap{MakeSurface(1, 1, true), 0});
  return FindAnyObject(h);
}

// A surface without area leaves the clip list empty, which means that nothing can be drawn.
void ClipToSurface(DC& dc) {
  dc.clip.clear();
  if (dc.surface && dc.surface->width > 0 && dc.surface->height > 0)
    dc.clip.push_back(Box{0, 0, dc.surface->width, dc.surface->height});
}

// Only the stock objects are set here; the other attributes keep the defaults of DCState.
DCState FreshState() {
  DCState s;
  s.pen = StockObject(BLACK_PEN);
  s.brush = StockObject(WHITE_BRUSH);
  s.font = StockObject(SYSTEM_FONT);
  return s;
}

HDC AddDC(DC dc) { return AddObject(Kind::kDC, std::move(dc)); }

}  // namespace

// The surface has to be in place before ClipToSurface, which takes the clip from its size.
DC NewDC(DCKind kind, std::shared_ptr<Surface> surface) {
  DC dc;
  dc.kind = kind;
  dc.surface = std::move(surface);
  dc.state = FreshState();
  ClipToSurface(dc);
  return dc;
}

// NewDC clips to the whole screen, and SetDCClip then replaces that with the caller's region.
// own_dc is only recorded here.
HDC CreateWindowDC(HWND hwnd, POINT origin, const std::vector<RECT>& clip, bool own_dc) {
  DC dc = NewDC(DCKind::kWindow, Screen());
  dc.hwnd = hwnd;
  dc.own_dc = own_dc;
  HDC h = AddDC(std::move(dc));
  if (h) SetDCClip(h, origin, clip);
  return h;
}

// The rectangles are already surface co-ordinates, so origin is not added to them. On a 640x480
// surface (-10,5)-(50,40) becomes (0,5)-(50,40), and rectangles wholly outside are dropped.
BOOL SetDCClip(HDC hdc, POINT origin, const std::vector<RECT>& clip) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  dc->origin = origin;
  dc->clip.clear();
  const Box whole{0, 0, dc->surface->width, dc->surface->height};
  for (const RECT& r : clip) {
    Box b = Intersect(BoxOf(r), whole);
    if (!b.Empty()) dc->clip.push_back(b);
  }
  return TRUE;
}

// Surface, origin and clip stay as they are. The saved states go too, so that RestoreDC cannot
// bring back those of an earlier use.
void ResetDCAttributes(HDC hdc) {
  if (DC* dc = FindDC(hdc)) {
    dc->state = FreshState();
    dc->saved.clear();
  }
}

HWND DCWindow(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc ? dc->hwnd : 0;
}

bool IsDC(HDC hdc) { return FindDC(hdc) != nullptr; }

}  // namespace win16::gdi

using namespace win16::gdi;

// The display, or a printer set up in WIN16.INI (printer.h).
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void*) {
  if (!driver) return 0;
  if (strcasecmp(driver, "DISPLAY") != 0) return CreatePrinterDC(driver, device, port);
  return AddObject(Kind::kDC, NewDC(DCKind::kScreen, Screen()));
}

// A memory DC starts with a 1x1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC hdc) {
  // A given DC is only checked for validity; nothing is copied from it, and 0 is accepted.
  if (hdc && !FindDC(hdc)) return 0;
  ObjectRef bitmap = FirstMonoBitmap();
  if (!bitmap) return 0;
  DC dc = NewDC(DCKind::kMemory, bitmap->As<Bitmap>().surface);
  bitmap->stock = true;  // never deleted by a program; it goes with its DC
  dc.bitmap = bitmap;
  // Kept apart from bitmap so that DeleteDC can remove the initial bitmap whichever one is
  // selected by then.
  dc.first_bitmap = bitmap;
  HDC h = AddObject(Kind::kDC, std::move(dc));
  if (!h) {
    // No DC will own the bitmap now, so it must be taken out of the table here.
    RemoveObject(bitmap->handle);
    return 0;
  }
  // The handle exists only after AddObject, so this mark has to come last.
  bitmap->As<Bitmap>().selected_in = h;
  return h;
}

BOOL DeleteDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // The selected bitmap may outlive the DC and must not go on naming it. The comparison leaves a
  // mark for another DC alone.
  if (dc->bitmap && dc->bitmap->As<Bitmap>().selected_in == hdc) dc->bitmap->As<Bitmap>().selected_in = 0;
  if (dc->first_bitmap) RemoveObject(dc->first_bitmap->handle);
  if (dc->printer) DiscardJob(*dc->printer);
  // This comes last because dc is used up to here.
  RemoveObject(hdc);
  return TRUE;
}

// The result is the 1-based level that RestoreDC takes. Origin and clip are not saved with it.
int SaveDC(HDC hdc) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  dc->saved.emplace_back(dc->state, dc->bitmap);
  return int(dc->saved.size());
}

// A negative level counts back from the last save.
BOOL RestoreDC(HDC hdc, int saved) {
  DC* dc = FindDC(hdc);
  if (!dc) return FALSE;
  int n = int(dc->saved.size());
  // With three saves, -1 means level 3 and -3 means level 1. Zero stays 0 and is refused below.
  int level = saved < 0 ? n + 1 + saved : saved;
  if (level < 1 || level > n) return FALSE;
  // The entry is copied before the resize destroys it. The resize drops this level and all later
  // ones.
  auto [state, bitmap] = dc->saved[size_t(level - 1)];
  dc->saved.resize(size_t(level - 1));
  dc->state = state;
  if (bitmap && bitmap != dc->bitmap && dc->kind == DCKind::kMemory) SelectObject(hdc, bitmap->handle);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = FindDC(hdc);
  if (!dc) return 0;
  const Surface& s = *dc->surface;
  switch (index) {
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    // 25.4 mm an inch over 96 dots, in whole numbers: 640 pixels give 169.
    case HORZSIZE: return s.width * 254 / 960;  // millimetres at 96 dots an inch
    case VERTSIZE: return s.height * 254 / 960;
    case BITSPIXEL: return s.mono ? 1 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;  // more than a palette holds
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

// The mask drops the high byte, so a colour set here cannot be mistaken for CLR_INVALID, the
// answer for a bad DC.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->state.text_color;
  dc->state.text_color = color & 0xFFFFFF;
  return old;
}
COLORREF GetTextColor(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc ? dc->state.text_color : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DC* dc = FindDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->state.bk_color;
  dc->state.bk_color = color & 0xFFFFFF;
  return old;
}
COLORREF GetBkColor(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc ? dc->state.bk_color : CLR_INVALID;
}
// An unknown mode changes nothing and returns 0, the same as a bad DC.
int SetBkMode(HDC hdc, int mode) {
  DC* dc = FindDC(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = dc->state.bk_mode;
  dc->state.bk_mode = mode;
  return old;
}
int GetBkMode(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc ? dc->state.bk_mode : 0;
}

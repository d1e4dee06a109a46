// Drive and directory items: measuring and drawing, with the pictures and
// the drag feedback of the calling task (each task is one program instance,
// so the state is the program's per-instance data).
#include "common/drive_items.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "common/drive_class.h"
#include "common/transparent_bitmap.h"

namespace {

// Pixels of this blue take the DC's background colour, so a picture blends with a highlighted item
// as well as with a plain one.
constexpr COLORREF kTransparent = RGB(0, 0, 255);
// Eight characters, a dot and eight more, 17 in all; the array's own NUL is left out when it is
// measured.
constexpr char kWidestName[] = "XXXXXXXX.XXXXXXXX";
constexpr int kIndentStep = 4;
constexpr int kTextGap = 4;

// The bitmaps are borrowed, not owned. While feedback is set, list items draw only the frame, and
// mark picks its colour: black to show it, the window colour to wipe it out.
struct ItemState {
  const DriveItemBitmaps* bitmaps = nullptr;
  bool feedback = false;
  bool mark = true;
};
thread_local ItemState t_items;

struct Extent {
  int cx = 0, cy = 0;
};

// A null or unreadable bitmap counts as 0 by 0, so the item still gets its text, merely without
// room for a picture.
Extent BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return Extent{};
  return Extent{bm.bmWidth, bm.bmHeight};
}

// The five classes are consecutive numbers, so the offset from DRIVE_REMOVABLE is the index:
// DRIVE_FIXED gives 1. LoadDriveItemBitmaps fills the slots in that same order.
HBITMAP DriveBitmap(int drive_class) {
  if (!t_items.bitmaps || drive_class < DRIVE_REMOVABLE || drive_class > DRIVE_RAMDISK) return 0;
  return t_items.bitmaps->drives[drive_class - DRIVE_REMOVABLE];
}

HBITMAP DirectoryBitmap(int id) {
  if (!t_items.bitmaps || id < IDB_SUBDIRECTORY || id > IDB_CURRENT_DIRECTORY) return 0;
  return t_items.bitmaps->directories[id - IDB_SUBDIRECTORY];
}

// The item's text, as long as the control holds it.
std::string ItemText(HWND control, int item, bool combo) {
  LRESULT length = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(item), 0);
  // The control's error result is negative in its low 16 bits, so only that word is tested.
  if (int16_t(length) < 0) return "";
  std::string text(size_t(WORD(length)) + 1, '\0');
  SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(item), LPARAM(text.data()));
  text.resize(strnlen(text.data(), text.size()));
  return text;
}

// The drop-target mark: a frame without fill around the text.
void DrawMark(HDC hdc, const RECT& item, int text_x, const std::string& text) {
  SIZE extent{};
  GetTextExtentPoint(hdc, text.c_str(), int(text.size()), &extent);
  // Wiping the mark means drawing the same frame again in the window colour. Only this pen is
  // created here; the black one is a stock object and is not deleted.
  HPEN window_pen = t_items.mark ? 0 : CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW));
  HGDIOBJ old_pen = SelectObject(hdc, window_pen ? window_pen : GetStockObject(BLACK_PEN));
  HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
  Rectangle(hdc, text_x, item.top, text_x + extent.cx, item.bottom);
  SelectObject(hdc, old_brush);
  SelectObject(hdc, old_pen);
  if (window_pen) DeleteObject(window_pen);
}

}  // namespace

// A failed load does not stop the loops: each slot ends up with a handle or 0, which
// FreeDriveItemBitmaps can take as it is.
BOOL LoadDriveItemBitmaps(HINSTANCE hResources, DriveItemBitmaps* bitmaps) {
  if (!bitmaps) return FALSE;
  BOOL all = TRUE;
  for (int i = 0; i < 5; ++i) {
    bitmaps->drives[i] = LoadBitmap(hResources, MAKEINTRESOURCE(IDB_DRIVE_REMOVABLE + i));
    if (!bitmaps->drives[i]) all = FALSE;
  }
  for (int i = 0; i < 3; ++i) {
    bitmaps->directories[i] = LoadBitmap(hResources, MAKEINTRESOURCE(IDB_SUBDIRECTORY + i));
    if (!bitmaps->directories[i]) all = FALSE;
  }
  return all;
}

void FreeDriveItemBitmaps(DriveItemBitmaps* bitmaps) {
  if (!bitmaps) return;
  // The drawing state must not keep pointing at bitmaps about to be deleted. This clears the
  // calling task's pointer only.
  if (t_items.bitmaps == bitmaps) t_items.bitmaps = nullptr;
  for (HBITMAP& b : bitmaps->drives) {
    if (b) DeleteObject(b);
    b = 0;
  }
  for (HBITMAP& b : bitmaps->directories) {
    if (b) DeleteObject(b);
    b = 0;
  }
}

// The pointer is kept, not copied, so the structure must stay alive until it is replaced or freed.
void UseDriveItemBitmaps(const DriveItemBitmaps* bitmaps) { t_items.bitmaps = bitmaps; }

void SetDriveItemFeedback(BOOL bFeedback, BOOL bMark) {
  t_items.feedback = bFeedback != FALSE;
  t_items.mark = bMark != FALSE;
}

void MeasureListItem(LPMEASUREITEMSTRUCT lpMeasureItem, HWND hwndList) {
  if (!lpMeasureItem) return;
  HFONT font = hwndList ? HFONT(SendMessage(hwndList, WM_GETFONT, 0, 0)) : 0;
  HDC hdc = GetDC(0);
  if (!hdc) return;
  HGDIOBJ old = SelectObject(hdc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SIZE widest{};
  GetTextExtentPoint(hdc, kWidestName, int(sizeof kWidestName - 1), &widest);
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  int height = tm.tmHeight;
  // The higher of font and picture wins: a 16-pixel font with a 13-pixel picture gives 16. Without
  // bitmaps set beforehand, the font alone decides.
  Extent picture = BitmapSize(DirectoryBitmap(IDB_SUBDIRECTORY));
  if (picture.cy > height) height = picture.cy;
  lpMeasureItem->itemHeight = UINT(height);
  lpMeasureItem->itemWidth = UINT(widest.cx);
}

void DrawDriveItem(LPDRAWITEMSTRUCT lpDrawItem, BOOL bCombo) {
  if (!lpDrawItem || int16_t(lpDrawItem->itemID) < 0) return;
  const DRAWITEMSTRUCT& dis = *lpDrawItem;
  HDC hdc = dis.hDC;
  const int item = int16_t(dis.itemID);
  std::string text = ItemText(dis.hwndItem, item, bCombo != FALSE);
  HBITMAP picture;
  int indent;
  if (bCombo) {
    DWORD data = DWORD(SendMessage(dis.hwndItem, CB_GETITEMDATA, WPARAM(item), 0));
    picture = DriveBitmap(HIWORD(data));
    indent = 0;
  } else {
    picture = DirectoryBitmap(HIWORD(dis.itemData));
    // Depth 2 gives (2 + 1) * 4 = 12; a 16-pixel picture then puts the text at 12 + 16 + 4 = 32.
    indent = (LOWORD(dis.itemData) + 1) * kIndentStep;
  }
  const int text_x = dis.rcItem.left + indent + BitmapSize(picture).cx + kTextGap;
  if (!bCombo && t_items.feedback) {
    DrawMark(hdc, dis.rcItem, text_x, text);
    return;
  }
  // The opaque text call fills the whole item, so the picture has to follow it. The old colours
  // come back only after the picture, which takes its background from the DC.
  if (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    COLORREF old_text = 0, old_bk = 0;
    if (selected) {
      old_text = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      old_bk = SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    }
    ExtTextOut(hdc, text_x, dis.rcItem.top, ETO_OPAQUE, &dis.rcItem, text.data(), UINT(text.size()), nullptr);
    DrawTransparentBitmap(hdc, dis.rcItem.left + indent, dis.rcItem.top, picture, kTransparent);
    if (selected) {
      SetTextColor(hdc, old_text);
      SetBkColor(hdc, old_bk);
    }
  }
  // DrawFocusRect inverts pixels, so a second call on an unchanged item removes the frame.
  if ((dis.itemAction & ODA_FOCUS) || (dis.itemState & ODS_FOCUS)) DrawFocusRect(hdc, &dis.rcItem);
}

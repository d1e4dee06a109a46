// Laying out and drawing menus in the Windows 3.1 look: a bar of item texts
// on the menu colour, the selected item in the highlight colours, grayed
// items in the gray text colour; a pop-up as a column of items with room on
// the left for the check mark and the accelerator text right-aligned after
// a tab; separators as a line. Mnemonics ("&File") are underlined by
// DrawText.
#include <algorithm>

#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {

namespace {

constexpr int kBarPad = 8;
constexpr int kItemHeight = 18;
constexpr int kSeparator = 8;
constexpr int kCheckRoom = 16;
constexpr int kTabGap = 16;

RECT Make(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

std::string Plain(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Text width in the system font.
int TextWidth(const std::string& text) {
  if (text.empty()) return 0;
  HDC hdc = GetDC(0);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  std::string plain = Plain(text);
  DWORD ext = GetTextExtent(hdc, plain.c_str(), int(plain.size()));
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  return LOWORD(ext);
}

void Split(const std::string& text, std::string* left, std::string* right) {
  size_t tab = text.find('\t');
  *left = text.substr(0, tab);
  *right = tab == std::string::npos ? "" : text.substr(tab + 1);
}

void Fill(HDC hdc, RECT r, int color) {
  HBRUSH b = CreateSolidBrush(GetSysColor(color));
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

bool Grayed(const MenuItem& item) { return item.flags & (MF_GRAYED | MF_DISABLED); }

void ItemColours(HDC hdc, const MenuItem& item, bool hilite) {
  SetBkMode(hdc, TRANSPARENT);
  if (item.flags & MF_GRAYED)
    SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  else
    SetTextColor(hdc, GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

void CheckMark(HDC hdc, int x, int y, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  // A tick: down from the left, then up to the right.
  for (int i = 0; i < 3; ++i) {
    RECT r = Make(x + i, y + 4 + i, x + i + 2, y + 6 + i);
    FillRect(hdc, &r, b);
  }
  for (int i = 0; i < 6; ++i) {
    RECT r = Make(x + 3 + i, y + 6 - i, x + 5 + i, y + 8 - i);
    FillRect(hdc, &r, b);
  }
  DeleteObject(b);
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!GetObject(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{int16_t(bm.bmWidth), int16_t(bm.bmHeight)};
}

// A picture item of the bar, its top at the item's, inverted when selected.
void DrawBitmapItem(HDC hdc, HBITMAP bitmap, const RECT& r, bool lit) {
  SIZE size = BitmapSize(bitmap);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  int height = std::min<int>(size.cy, r.bottom - r.top);
  BitBlt(hdc, r.left, r.top, size.cx, height, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  if (lit) {
    RECT inverted = Make(r.left, r.top, r.left + size.cx, r.top + height);
    InvertRect(hdc, &inverted);
  }
}

}  // namespace

int LayOutMenuBar(Menu& menu, int width) {
  int x = 0;
  for (MenuItem& item : menu.items) {
    int w = item.bitmap ? BitmapSize(item.bitmap).cx : TextWidth(item.text) + 2 * kBarPad;
    item.rect = Make(x, 0, x + w, kItemHeight - 1);
    x += w;
  }
  // An item marked MF_HELP and those after it go to the right end.
  for (size_t i = 0; i < menu.items.size(); ++i) {
    if (!(menu.items[i].flags & MF_HELP)) continue;
    int shift = width - x;
    if (shift > 0)
      for (size_t j = i; j < menu.items.size(); ++j) menu.items[j].rect = RectOffset(menu.items[j].rect, shift, 0);
    break;
  }
  return kItemHeight;
}

SIZE LayOutPopup(Menu& menu) {
  int left = 0, right = 0, y = 0;
  for (const MenuItem& item : menu.items) {
    std::string l, r;
    Split(item.text, &l, &r);
    left = std::max(left, TextWidth(l));
    right = std::max(right, TextWidth(r));
  }
  int width = kCheckRoom + left + (right ? kTabGap + right : 0) + kCheckRoom;
  for (MenuItem& item : menu.items) {
    int h = (item.flags & MF_SEPARATOR) ? kSeparator : kItemHeight;
    item.rect = Make(0, y, width, y + h);
    y += h;
  }
  return SIZE{int16_t(width), int16_t(y)};
}

void DrawMenuBarItems(HDC hdc, Menu& menu, const RECT& bar, int hilite) {
  LayOutMenuBar(menu, bar.right - bar.left);
  Fill(hdc, Make(bar.left, bar.top, bar.right, bar.bottom - 1), COLOR_MENU);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    RECT r = RectOffset(item.rect, bar.left, bar.top);
    bool lit = int(i) == hilite || (item.flags & MF_HILITE);
    if (item.bitmap) {
      DrawBitmapItem(hdc, item.bitmap, r, lit);
      continue;
    }
    if (lit) Fill(hdc, r, COLOR_HIGHLIGHT);
    ItemColours(hdc, item, lit);
    DrawText(hdc, item.text.c_str(), int(item.text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(hdc, old);
}

void DrawPopupItems(HDC hdc, Menu& menu, int hilite, int width) {
  LayOutPopup(menu);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int bottom = menu.items.empty() ? 0 : menu.items.back().rect.bottom;
  Fill(hdc, Make(0, 0, width, std::max(bottom, 1)), COLOR_MENU);
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    RECT r = item.rect;
    r.right = int16_t(width);
    if (item.flags & MF_SEPARATOR) {
      int y = (r.top + r.bottom) / 2;
      Fill(hdc, Make(r.left, y, r.right, y + 1), COLOR_MENUTEXT);
      continue;
    }
    bool lit = int(i) == hilite;
    if (lit) Fill(hdc, r, COLOR_HIGHLIGHT);
    ItemColours(hdc, item, lit);
    if (item.flags & MF_CHECKED) CheckMark(hdc, 3, r.top + 3, GetTextColor(hdc));
    std::string l, rt;
    Split(item.text, &l, &rt);
    RECT tl = Make(r.left + kCheckRoom, r.top, r.right - kCheckRoom, r.bottom);
    DrawText(hdc, l.c_str(), int(l.size()), &tl, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!rt.empty()) DrawText(hdc, rt.c_str(), int(rt.size()), &tl, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (item.flags & MF_POPUP) {
      // The arrow of a cascading item.
      int cx = r.right - 8, cy = (r.top + r.bottom) / 2;
      HBRUSH b = CreateSolidBrush(GetTextColor(hdc));
      for (int k = 0; k < 4; ++k) {
        RECT a = Make(cx - 2 + k, cy - 3 + k, cx - 1 + k, cy + 4 - k);
        FillRect(hdc, &a, b);
      }
      DeleteObject(b);
    }
  }
  SelectObject(hdc, old);
}

bool MenuItemGrayed(const MenuItem& item) { return Grayed(item); }

}  // namespace win16::user

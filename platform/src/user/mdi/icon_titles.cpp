// The titles of minimized children: one line under each icon, painted by
// the client on its own background (the icon's window holds only the
// icon), in the caption colours for the active child.
#include <algorithm>

#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

namespace win16::user::mdi {

namespace {

constexpr int kGap = 2;

int TextWidth(HDC hdc, const char* text) {
  return LOWORD(GetTextExtent(hdc, text, lstrlen(text)));
}

RECT TitleRect(HWND client, HWND child, HDC hdc, const char* text) {
  RECT icon;
  GetWindowRect(child, &icon);
  ScreenToClient(client, reinterpret_cast<POINT*>(&icon.left));
  ScreenToClient(client, reinterpret_cast<POINT*>(&icon.right));
  int spacing = GetSystemMetrics(SM_CXICONSPACING);
  int width = std::min(TextWidth(hdc, text) + 4, 2 * spacing);
  // Centred under the icon, kept inside the client.
  RECT area;
  GetClientRect(client, &area);
  int left = (icon.left + icon.right) / 2 - width / 2;
  left = std::max<int>(area.left, std::min<int>(left, area.right - width));
  int top = icon.bottom + kGap;
  return RECT{int16_t(left), int16_t(top), int16_t(left + width), int16_t(top + GetSystemMetrics(SM_CYMENU) - 2)};
}

}  // namespace

void PaintIconTitles(HWND client, HDC hdc) {
  auto c = FindClient(client);
  if (!c) return;
  Prune(*c);
  HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  for (HWND child : c->children) {
    if (!IsIconic(child) || !IsWindowVisible(child)) continue;
    char text[128];
    GetWindowText(child, text, sizeof text);
    RECT r = TitleRect(client, child, hdc, text);
    bool active = child == c->active;
    if (active) {
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
      FillRect(hdc, &r, b);
      DeleteObject(b);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    DrawText(hdc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(hdc, old_font);
}

void InvalidateIconTitles(HWND client) {
  if (IsWindow(client)) InvalidateRect(client, nullptr, TRUE);
}

}  // namespace win16::user::mdi

// A maximized child shows no frame of its own: its system-menu box becomes
// the first item of the frame's menu bar (a pop-up of the child's system
// menu) and its restore button the last one, at the bar's right end; the
// frame's caption reads "Frame - [Child]". The two pictures are drawn once
// a session, in the Windows 3.1 look.
#include <mutex>

#include "core/core.h"
#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

namespace win16::user::mdi {

namespace {

constexpr int kBoxWidth = 19;
constexpr int kBoxHeight = 17;

struct Pictures {
  HBITMAP system_box = 0;
  HBITMAP restore = 0;
};

Pictures& Cached() {
  static Pictures pictures;
  return pictures;
}
void Reset() { Cached() = Pictures{}; }
const bool kPictureHooks = (core::AddSessionHooks(&Reset, &Reset), true);

RECT Make(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

void Fill(HDC hdc, RECT r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

void Triangle(HDC hdc, int cx, int cy, int dir, int size) {
  for (int i = 0; i < size; ++i) {
    int y = cy + dir * (i - size / 2);
    int half = size - 1 - i;
    Fill(hdc, Make(cx - half, y, cx + half + 1, y + 1), RGB(0, 0, 0));
  }
}

// The document window's system-menu box: a short bar with its shadow on
// the button face, a line at its right.
void DrawSystemBox(HDC hdc) {
  Fill(hdc, Make(0, 0, kBoxWidth, kBoxHeight), GetSysColor(COLOR_BTNFACE));
  Fill(hdc, Make(kBoxWidth - 1, 0, kBoxWidth, kBoxHeight), GetSysColor(COLOR_WINDOWFRAME));
  int cy = kBoxHeight / 2;
  Fill(hdc, Make(4, cy - 1, kBoxWidth - 6, cy + 1), RGB(0, 0, 0));
  Fill(hdc, Make(5, cy + 1, kBoxWidth - 5, cy + 2), GetSysColor(COLOR_BTNSHADOW));
  Fill(hdc, Make(kBoxWidth - 6, cy, kBoxWidth - 5, cy + 2), GetSysColor(COLOR_BTNSHADOW));
}

// The restore button: raised, an arrow up over an arrow down.
void DrawRestoreButton(HDC hdc) {
  RECT r = Make(0, 0, kBoxWidth, kBoxHeight);
  Fill(hdc, r, GetSysColor(COLOR_BTNFACE));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(hdc, &r, frame);
  DeleteObject(frame);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  Fill(hdc, Make(1, 1, kBoxWidth - 1, 2), light);
  Fill(hdc, Make(1, 1, 2, kBoxHeight - 1), light);
  Fill(hdc, Make(1, kBoxHeight - 3, kBoxWidth - 1, kBoxHeight - 1), shadow);
  Fill(hdc, Make(kBoxWidth - 3, 1, kBoxWidth - 1, kBoxHeight - 1), shadow);
  int cx = kBoxWidth / 2 - 1, cy = kBoxHeight / 2;
  Triangle(hdc, cx, cy - 3, -1, 3);
  Triangle(hdc, cx, cy + 3, 1, 3);
}

HBITMAP Draw(void (*paint)(HDC)) {
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kBoxWidth, kBoxHeight);
  HGDIOBJ old = SelectObject(mem, bitmap);
  paint(mem);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(0, screen);
  return bitmap;
}

Pictures& Ready() {
  Pictures& p = Cached();
  if (!p.system_box) p.system_box = Draw(&DrawSystemBox);
  if (!p.restore) p.restore = Draw(&DrawRestoreButton);
  return p;
}

LPCSTR AsItem(HBITMAP bitmap) { return reinterpret_cast<LPCSTR>(uintptr_t(bitmap)); }

}  // namespace

void AddMaximizedItems(HWND client) {
  auto c = FindClient(client);
  if (!c || !c->maximized) return;
  RemoveMaximizedItems(*c);
  HMENU bar = GetMenu(c->frame);
  if (!bar) return;
  HMENU sys = GetSystemMenu(c->maximized, FALSE);
  if (!sys) return;
  Pictures& p = Ready();
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, UINT(sys), AsItem(p.system_box));
  AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE, AsItem(p.restore));
  c->bar_with_items = bar;
  c->items_sysmenu = sys;
  DrawMenuBar(c->frame);
}

void RemoveMaximizedItems(Client& c) {
  HMENU bar = c.bar_with_items;
  c.bar_with_items = 0;
  if (!bar || !IsMenu(bar)) return;
  if (GetSubMenu(bar, 0) == c.items_sysmenu && c.items_sysmenu) RemoveMenu(bar, 0, MF_BYPOSITION);
  int n = GetMenuItemCount(bar);
  if (n > 0 && GetMenuItemID(bar, n - 1) == SC_RESTORE &&
      (GetMenuState(bar, UINT(n - 1), MF_BYPOSITION) & MF_BITMAP))
    RemoveMenu(bar, UINT(n - 1), MF_BYPOSITION);
  c.items_sysmenu = 0;
  if (IsWindow(c.frame) && GetMenu(c.frame) == bar) DrawMenuBar(c.frame);
}

std::string FrameCaption(const Client& c) {
  std::string caption = c.frame_title;
  if (c.maximized && IsWindow(c.maximized)) {
    char title[128];
    GetWindowText(c.maximized, title, sizeof title);
    caption += " - [";
    caption += title;
    caption += "]";
  }
  return caption;
}

void ComposeFrameCaption(HWND client) {
  auto c = FindClient(client);
  if (!c || !IsWindow(c->frame)) return;
  if (!c->title_known) {
    char title[256];
    GetWindowText(c->frame, title, sizeof title);
    c->frame_title = title;
    c->title_known = true;
  }
  std::string caption = FrameCaption(*c);
  char now[384];
  GetWindowText(c->frame, now, sizeof now);
  if (caption == now) return;
  ++c->composing;
  SetWindowText(c->frame, caption.c_str());
  --c->composing;
}

}  // namespace win16::user::mdi

// The frame of a window in the Windows 3.1 look, as geometry: border,
// caption with its system-menu box and minimize/maximize boxes, menu bar,
// scroll bars, and the client area left inside them. All rectangles here are
// relative to the window's top-left corner. System metrics are fixed values
// of a VGA screen with the 16-pixel system font.
#include <algorithm>

#include "user/screen_internal.h"
#include "win/mdi.h"

namespace win16::user {
namespace {

constexpr int kCaption = 20;  // caption band, its bottom line included
constexpr int kMenu = 18;     // one line of menu bar, its bottom line included
constexpr int kScroll = 17;
constexpr int kFrame = 4;     // thick frame and dialog frame
constexpr int kBox = 19;      // caption boxes are square, as high as the band less its line

int FrameWidth(const Window& w) {
  if (w.style & WS_MINIMIZE) return 0;
  if (w.style & WS_THICKFRAME) return kFrame;
  if ((w.style & WS_CAPTION) == WS_DLGFRAME || (w.ex_style & WS_EX_DLGMODALFRAME)) return kFrame;
  if (w.style & (WS_BORDER | WS_DLGFRAME)) return 1;
  return 0;
}

int Width(const Window& w) { return w.rect.right - w.rect.left; }
int Height(const Window& w) { return w.rect.bottom - w.rect.top; }

RECT Make(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

}  // namespace

bool HasCaption(const Window& w) { return !(w.style & WS_MINIMIZE) && (w.style & WS_CAPTION) == WS_CAPTION; }

bool HasMenuBar(const Window& w) { return !(w.style & (WS_CHILD | WS_MINIMIZE)) && w.screen.menu != 0; }

RECT CaptionRect(const Window& w) {
  if (!HasCaption(w)) return Make(0, 0, 0, 0);
  int f = FrameWidth(w);
  return Make(f, f, Width(w) - f, f + kCaption - 1);
}

RECT SysMenuBoxRect(const Window& w) {
  if (!HasCaption(w) || !(w.style & WS_SYSMENU)) return Make(0, 0, 0, 0);
  RECT c = CaptionRect(w);
  return Make(c.left, c.top, c.left + kBox, c.top + kBox);
}

// Child windows have no caption boxes, except the document windows of an
// MDI client.
bool BoxesAllowed(const Window& w) { return !(w.style & WS_CHILD) || (w.ex_style & WS_EX_MDICHILD); }

RECT MaxBoxRect(const Window& w) {
  if (!HasCaption(w) || !(w.style & WS_MAXIMIZEBOX) || !BoxesAllowed(w)) return Make(0, 0, 0, 0);
  RECT c = CaptionRect(w);
  return Make(c.right - kBox, c.top, c.right, c.top + kBox);
}

RECT MinBoxRect(const Window& w) {
  if (!HasCaption(w) || !(w.style & WS_MINIMIZEBOX) || !BoxesAllowed(w)) return Make(0, 0, 0, 0);
  RECT c = CaptionRect(w);
  int right = (w.style & WS_MAXIMIZEBOX) ? c.right - kBox : c.right;
  return Make(right - kBox, c.top, right, c.top + kBox);
}

RECT MenuBarRect(const Window& w) {
  if (!HasMenuBar(w)) return Make(0, 0, 0, 0);
  int f = FrameWidth(w);
  int top = f + (HasCaption(w) ? kCaption : 0);
  return Make(f, top, Width(w) - f, top + kMenu);
}

RECT ScrollBarRect(const Window& w, int bar) {
  if (w.style & WS_MINIMIZE) return Make(0, 0, 0, 0);
  const RECT& c = w.client;
  if (bar == SB_VERT && (w.style & WS_VSCROLL)) return Make(c.right, c.top, c.right + kScroll, c.bottom);
  if (bar == SB_HORZ && (w.style & WS_HSCROLL)) return Make(c.left, c.bottom, c.right, c.bottom + kScroll);
  return Make(0, 0, 0, 0);
}

RECT DefaultClientRect(HWND hwnd, int width, int height) {
  auto w = FindWindowRecord(hwnd);
  if (!w || (w->style & WS_MINIMIZE)) return Make(0, 0, width, height);
  int f = FrameWidth(*w);
  int top = f + (HasCaption(*w) ? kCaption : 0) + (HasMenuBar(*w) ? kMenu : 0);
  int right = width - f - ((w->style & WS_VSCROLL) ? kScroll : 0);
  int bottom = height - f - ((w->style & WS_HSCROLL) ? kScroll : 0);
  return Make(f, top, std::max<int>(f, right), std::max(top, bottom));
}

void RecalcClientRect(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  w->client = DefaultClientRect(hwnd, Width(*w), Height(*w));
}

}  // namespace win16::user

using namespace win16::user;

int GetSystemMetrics(int index) {
  RECT screen = ScreenRect();
  switch (index) {
    case SM_CXSCREEN:
      return screen.right;
    case SM_CYSCREEN:
      return screen.bottom;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return kScroll;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return kMenu;
    case SM_CXFULLSCREEN:
      return screen.right;
    case SM_CYFULLSCREEN:
      return screen.bottom - kCaption;
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 100;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return kCaption + 2 * kFrame;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kBox;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 64;
    default:
      return 0;
  }
}

// The system font's average character is 8 by 16 pixels.
LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return;
  Window w;
  w.style = style;
  w.ex_style = exStyle;
  int f = FrameWidth(w);
  int top = f + (HasCaption(w) ? kCaption : 0) + (menu && !(style & WS_CHILD) ? kMenu : 0);
  rect->left = int16_t(rect->left - f);
  rect->right = int16_t(rect->right + f);
  rect->top = int16_t(rect->top - top);
  rect->bottom = int16_t(rect->bottom + f);
}

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

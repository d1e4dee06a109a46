// Drawing the frame in the Windows 3.1 look: a black outer line, the sizing
// border in the border colour (or a dialog frame), the caption in the active
// or inactive caption colour with its title centred, the system-menu box with
// its bar, the minimize and maximize (or restore) boxes with their arrows,
// the menu bar and the scroll bars. All of it through a window DC that
// leaves the client area alone.
#include <algorithm>

#include "user/screen_internal.h"
#include "win/mdi.h"
#include "windows.h"

namespace win16::user {

namespace {

// The color here is a COLOR_ index that goes through GetSysColor, while FillColor and Frame take a
// finished COLORREF. Both are plain integers, so a mix-up compiles and paints the wrong colour.
void Fill(HDC hdc, RECT r, int color) {
  if (RectEmpty(r)) return;
  HBRUSH b = CreateSolidBrush(GetSysColor(color));
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

void FillColor(HDC hdc, RECT r, COLORREF color) {
  if (RectEmpty(r)) return;
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

// Draws a one-pixel line just inside r and leaves the interior as it was, so it can follow a fill
// of the same rectangle.
void Frame(HDC hdc, RECT r, COLORREF color) {
  if (RectEmpty(r)) return;
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(hdc, &r, b);
  DeleteObject(b);
}

// Lets callers compute in int and narrows at the end, because RECT holds 16-bit fields; a result
// outside that range would wrap.
RECT Make(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// A filled triangle pointing up (dir -1) or down (dir 1), centred at (cx, cy).
void Arrow(HDC hdc, int cx, int cy, int dir, int size) {
  // Rows run from the base to the tip. With size 4, dir -1 and cy 10, the first row is y 12 and 7
  // pixels wide, the last is y 9 and 1 pixel wide.
  for (int i = 0; i < size; ++i) {
    int y = cy + dir * (i - size / 2);
    int half = size - 1 - i;
    FillColor(hdc, Make(cx - half, y, cx + half + 1, y + 1), RGB(0, 0, 0));
  }
}

// A side arrow for horizontal scroll bars: pointing left (dir -1) or right (1).
void SideArrow(HDC hdc, int cx, int cy, int dir, int size) {
  // The same steps as Arrow with the axes swapped: size 4 and dir 1 give a 7-pixel column at cx -
  // 2 and the one-pixel tip at cx + 1.
  for (int i = 0; i < size; ++i) {
    int x = cx + dir * (i - size / 2);
    int half = size - 1 - i;
    FillColor(hdc, Make(x, cy - half, x + 1, cy + half + 1), RGB(0, 0, 0));
  }
}

// A raised box: face, black outline, white top-left, shadow bottom-right.
void Button(HDC hdc, RECT r) {
  Fill(hdc, r, COLOR_BTNFACE);
  Frame(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
  FillColor(hdc, Make(r.left + 1, r.top + 1, r.right - 1, r.top + 2), GetSysColor(COLOR_BTNHIGHLIGHT));
  FillColor(hdc, Make(r.left + 1, r.top + 1, r.left + 2, r.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The shadow is two pixels thick and painted after the one-pixel highlight, so it wins at the
  // two corners where they meet.
  FillColor(hdc, Make(r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 1), GetSysColor(COLOR_BTNSHADOW));
  FillColor(hdc, Make(r.right - 3, r.top + 1, r.right - 1, r.bottom - 1), GetSysColor(COLOR_BTNSHADOW));
}

void DrawScrollBar(HDC hdc, const Window& w, int bar) {
  RECT r = ScrollBarRect(w, bar);
  if (RectEmpty(r)) return;
  const ScrollBarState& s = bar == SB_VERT ? w.screen.vscroll : w.screen.hscroll;
  Fill(hdc, r, COLOR_SCROLLBAR);
  Frame(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
  bool vert = bar == SB_VERT;
  int len = vert ? r.bottom - r.top : r.right - r.left;
  // The arrow buttons are square, their side being the bar's thickness; the thumb below uses the
  // same length.
  int arrow = vert ? r.right - r.left : r.bottom - r.top;
  // Too short for both buttons: the bar stays an empty trough.
  if (len < 2 * arrow) return;
  RECT first = vert ? Make(r.left, r.top, r.right, r.top + arrow) : Make(r.left, r.top, r.left + arrow, r.bottom);
  RECT last = vert ? Make(r.left, r.bottom - arrow, r.right, r.bottom) : Make(r.right - arrow, r.top, r.right, r.bottom);
  Button(hdc, first);
  Button(hdc, last);
  int cx1 = (first.left + first.right) / 2, cy1 = (first.top + first.bottom) / 2;
  int cx2 = (last.left + last.right) / 2, cy2 = (last.top + last.bottom) / 2;
  if (vert) {
    Arrow(hdc, cx1, cy1, -1, 4);
    Arrow(hdc, cx2, cy2, 1, 4);
  } else {
    SideArrow(hdc, cx1, cy1, -1, 4);
    SideArrow(hdc, cx2, cy2, 1, 4);
  }
  // What remains after two buttons and the thumb itself is the distance the thumb can travel.
  int track = len - 3 * arrow;
  // An empty range gets no thumb, which also keeps the division below from dividing by zero.
  if (track <= 0 || s.max <= s.min) return;
  // With len 116 and arrow 16 the track is 68; position 50 of 0 to 100 puts the thumb at 16 + 34 =
  // 50. At the maximum it starts at 84 and ends at 100, touching the last button. The clamp keeps
  // a stray position from pushing it over the buttons.
  int at = arrow + track * (std::clamp(s.pos, s.min, s.max) - s.min) / (s.max - s.min);
  RECT thumb = vert ? Make(r.left, r.top + at, r.right, r.top + at + arrow)
                    : Make(r.left + at, r.top, r.left + at + arrow, r.bottom);
  Button(hdc, thumb);
}

}  // namespace

void PaintFrame(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !ShownOnScreen(hwnd) || (w->style & WS_MINIMIZE)) return;
  RECT wr = WindowScreenRect(hwnd);
  Region clip = VisibleRegion(hwnd, false);
  // Cutting the client area out of the clip is what allows the fills below to cover the whole
  // window rectangle without touching the client's pixels.
  RegionSubtract(clip, ClientScreenRect(hwnd));
  if (clip.empty()) return;
  HDC hdc = MakeWindowDC(hwnd, false, &clip);
  if (!hdc) return;
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  // From here on co-ordinates count from the window's own top-left corner, as w->client and the
  // caption, menu and scroll bar rectangles do.
  RECT whole = Make(0, 0, width, height);
  bool active = w->screen.active_frame;
  const RECT& c = w->client;
  int f = c.left;  // the frame's width: the client area starts inside it
  if (w->style & WS_THICKFRAME) {
    Fill(hdc, whole, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    Frame(hdc, whole, GetSysColor(COLOR_WINDOWFRAME));
    // The inner line lies just outside the frame's inner edge: with f 4 it runs down column 3, and
    // the client starts at column 4.
    Frame(hdc, Make(f - 1, f - 1, width - f + 1, height - f + 1), GetSysColor(COLOR_WINDOWFRAME));
  } else if (f >= 2) {
    // A frame of two or more pixels without WS_THICKFRAME is the dialog frame, filled in the
    // caption colour; a width of 1 gets the outline alone and 0 gets nothing.
    Fill(hdc, whole, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Frame(hdc, whole, GetSysColor(COLOR_WINDOWFRAME));
    Frame(hdc, Make(f - 1, f - 1, width - f + 1, height - f + 1), GetSysColor(COLOR_WINDOWFRAME));
  } else if (f == 1) {
    Frame(hdc, whole, GetSysColor(COLOR_WINDOWFRAME));
  }
  RECT cap = CaptionRect(*w);
  if (!RectEmpty(cap)) {
    Fill(hdc, cap, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // This separator sits one row below the caption rectangle, not inside it.
    FillColor(hdc, Make(cap.left, cap.bottom, cap.right, cap.bottom + 1), GetSysColor(COLOR_WINDOWFRAME));
    RECT text = cap;
    RECT sys = SysMenuBoxRect(*w), min = MinBoxRect(*w), max = MaxBoxRect(*w);
    // The title is centred in the room between the boxes, not in the whole caption. On the right
    // it stops at the minimize box if there is one, else at the maximize box.
    if (!RectEmpty(sys)) text.left = sys.right;
    if (!RectEmpty(min)) text.right = min.left;
    else if (!RectEmpty(max)) text.right = max.left;
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(hdc, w->text.c_str(), int(w->text.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old_font);
    if (!RectEmpty(sys)) {
      Fill(hdc, sys, COLOR_BTNFACE);
      FillColor(hdc, Make(sys.right - 1, sys.top, sys.right, sys.bottom), GetSysColor(COLOR_WINDOWFRAME));
      int cy = (sys.top + sys.bottom) / 2;
      // A document window's box shows a short bar (Alt+-), a main window's
      // a long one (Alt+Space).
      bool document = (w->ex_style & WS_EX_MDICHILD) != 0;
      RECT barr = document ? Make(sys.left + 5, cy - 1, sys.right - 6, cy + 1) : Make(sys.left + 4, cy - 1, sys.right - 5, cy + 2);
      FillColor(hdc, barr, RGB(255, 255, 255));
      // The black outline goes one pixel outside the white bar, so it does not eat into it.
      Frame(hdc, Make(barr.left - 1, barr.top - 1, barr.right + 1, barr.bottom + 1), RGB(0, 0, 0));
    }
    if (!RectEmpty(min)) {
      Button(hdc, min);
      Arrow(hdc, (min.left + min.right) / 2 - 1, (min.top + min.bottom) / 2, 1, 4);
    }
    if (!RectEmpty(max)) {
      Button(hdc, max);
      int cx = (max.left + max.right) / 2 - 1, cy = (max.top + max.bottom) / 2;
      if (w->style & WS_MAXIMIZE) {
        // Two size-3 arrows make the restore sign: rows cy - 4 to cy - 2 point up, cy + 2 to cy +
        // 4 point down, with three rows free between them.
        Arrow(hdc, cx, cy - 3, -1, 3);
        Arrow(hdc, cx, cy + 3, 1, 3);
      } else {
        Arrow(hdc, cx, cy, -1, 4);
      }
    }
  }
  RECT bar = MenuBarRect(*w);
  if (!RectEmpty(bar)) {
    auto m = FindMenu(w->screen.menu);
    if (m) {
      m->owner = hwnd;
      DrawMenuBarItems(hdc, *m, bar, MenuBarHilite(hwnd));
    }
    // Drawn after the items so that they cannot cover it, and also when the menu handle no longer
    // finds a menu.
    FillColor(hdc, Make(bar.left, bar.bottom - 1, bar.right, bar.bottom), GetSysColor(COLOR_WINDOWFRAME));
  }
  // No style test is needed here: a bar with an empty rectangle returns at once.
  DrawScrollBar(hdc, *w, SB_VERT);
  DrawScrollBar(hdc, *w, SB_HORZ);
  // The square where the two bars meet belongs to neither of them, so it is filled here.
  if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL))
    Fill(hdc, Make(c.right, c.bottom, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + GetSystemMetrics(SM_CYHSCROLL)),
         COLOR_BTNFACE);
  ReleaseDC(hwnd, hdc);
}

}  // namespace win16::user

using namespace win16::user;

// There is no separate path for the bar alone: the whole frame is painted again.
void DrawMenuBar(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !HasMenuBar(*w)) return;
  if (ShownOnScreen(hwnd)) PaintFrame(hwnd);
}

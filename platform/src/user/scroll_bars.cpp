// The scroll bars of a window's frame (WS_VSCROLL, WS_HSCROLL): range and
// position as the program sets them, drawn with the frame. ShowScrollBar
// adds or takes away the style and so the bar's room in the frame.
#include <algorithm>

#include "user/screen_internal.h"

namespace win16::user {
namespace {
ScrollBarState* Bar(HWND hwnd, int bar) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return nullptr;
  if (bar == SB_VERT) return &w->screen.vscroll;
  if (bar == SB_HORZ) return &w->screen.hscroll;
  return nullptr;
}
}  // namespace
}  // namespace win16::user

using namespace win16::user;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = Bar(hwnd, bar);
  if (!s) return 0;
  int old = s->pos;
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  if (redraw && ShownOnScreen(hwnd)) PaintFrame(hwnd);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* s = Bar(hwnd, bar);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  ScrollBarState* s = Bar(hwnd, bar);
  if (!s) return;
  s->min = min;
  s->max = max;
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  if (redraw && ShownOnScreen(hwnd)) PaintFrame(hwnd);
}

void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  ScrollBarState* s = Bar(hwnd, bar);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : 0;
  DWORD before = w->style;
  if (show)
    w->style |= bits;
  else
    w->style &= ~bits;
  if (before != w->style)
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The caret: one for the session, owned by the window that made it. It is
// drawn by inverting its rectangle in the owner's client area, so drawing
// it twice takes it away; ShowCaret and HideCaret count, and it shows only
// while the count is back at zero. BeginPaint hides it and EndPaint shows
// it again, so painting never leaves half a caret. It does not blink.
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {
namespace {

struct CaretState {
  HWND owner = 0;
  int width = 1, height = 1;
  POINT pos{0, 0};
  int hidden = 1;  // ShowCaret calls still owed
  bool drawn = false;
  UINT blink_ms = 500;
};

CaretState& Caret() {
  static CaretState state;
  return state;
}
void Reset() { Caret() = CaretState{}; }
const bool kCaretHooks = (core::AddSessionHooks(&Reset, &Reset), true);

void Toggle() {
  CaretState& c = Caret();
  if (!IsWindow(c.owner)) return;
  HDC hdc = GetDC(c.owner);
  if (hdc) {
    PatBlt(hdc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    ReleaseDC(c.owner, hdc);
  }
  c.drawn = !c.drawn;
}

}  // namespace

void OnCaretWindowGone(HWND hwnd) {
  if (Caret().owner == hwnd) Caret() = CaretState{};
}

}  // namespace win16::user

using namespace win16::user;

void CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  DestroyCaret();
  if (!IsWindow(hwnd)) return;
  CaretState& c = Caret();
  c.owner = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.hidden = 1;
  c.drawn = false;
}

void DestroyCaret() {
  CaretState& c = Caret();
  if (c.drawn) Toggle();
  UINT blink = c.blink_ms;
  c = CaretState{};
  c.blink_ms = blink;
}

void HideCaret(HWND hwnd) {
  CaretState& c = Caret();
  if (!c.owner || (hwnd && hwnd != c.owner)) return;
  if (c.drawn) Toggle();
  ++c.hidden;
}

void ShowCaret(HWND hwnd) {
  CaretState& c = Caret();
  if (!c.owner || (hwnd && hwnd != c.owner) || c.hidden == 0) return;
  if (--c.hidden == 0 && !c.drawn && ShownOnScreen(c.owner)) Toggle();
}

void SetCaretPos(int x, int y) {
  CaretState& c = Caret();
  if (!c.owner) return;
  bool was = c.drawn;
  if (was) Toggle();
  c.pos = POINT{int16_t(x), int16_t(y)};
  if (was) Toggle();
}

void GetCaretPos(LPPOINT point) {
  if (point) *point = Caret().pos;
}

void SetCaretBlinkTime(UINT ms) { Caret().blink_ms = ms; }
UINT GetCaretBlinkTime() { return Caret().blink_ms; }

// Focus and activation, one of each for the session as in Windows 3.1. The
// active window is a top-level window: activating one deactivates the last
// (WM_NCACTIVATE, WM_ACTIVATE with WA_ and the other window, WM_ACTIVATEAPP
// when the task changes) and brings it to the top; DefWindowProc's
// WM_ACTIVATE gives it the focus. SetFocus activates the top-level window of
// the window it is given, then sends WM_KILLFOCUS and WM_SETFOCUS.
#include "user/screen_internal.h"

namespace win16::user {

namespace {

struct FocusState {
  HWND focus = 0;
  HWND active = 0;
  int activating = 0;
};

FocusState& Focus() {
  static FocusState state;
  return state;
}

void Reset() { Focus() = FocusState{}; }
const bool kFocusHooks = (core::AddSessionHooks(&Reset, &Reset), true);

bool Alive(HWND hwnd) { return hwnd && IsWindow(hwnd); }

void SendActivateApp(HTASK task, BOOL active, HTASK other) {
  for (HWND top : ZOrder(0))
    if (WindowTask(top) == task) SendMessage(top, WM_ACTIVATEAPP, WPARAM(active), LPARAM(other));
}

// A window that can take activation when hwnd gives it up: its owner, else
// the topmost shown, enabled, top-level window.
HWND NextToActivate(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (w && w->owner && ShownOnScreen(w->owner) && IsWindowEnabled(w->owner)) return w->owner;
  for (HWND top : ZOrder(0)) {
    if (top == hwnd || IsSelfOrDescendant(top, hwnd)) continue;
    auto t = FindWindowRecord(top);
    if (t && !t->destroying && ShownOnScreen(top) && IsWindowEnabled(top) && !(t->style & WS_MINIMIZE)) return top;
  }
  return 0;
}

}  // namespace

void SetActive(HWND hwnd, int how) {
  FocusState& f = Focus();
  if (hwnd) hwnd = TopLevelOf(hwnd);
  if (hwnd && IsDesktop(hwnd)) hwnd = 0;
  HWND old = Alive(f.active) ? f.active : 0;
  if (old == hwnd || f.activating > 8) return;
  ++f.activating;
  HTASK old_task = old ? WindowTask(old) : 0;
  HTASK new_task = hwnd ? WindowTask(hwnd) : 0;
  f.active = hwnd;
  if (old) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old) ? 1 : 0));
  }
  if (old_task != new_task) {
    if (old_task) SendActivateApp(old_task, FALSE, new_task);
    if (new_task) SendActivateApp(new_task, TRUE, old_task);
  }
  if (!hwnd) {
    if (f.focus) SetFocus(0);
  } else if (Alive(hwnd) && f.active == hwnd) {
    PlaceWindow(hwnd, HWND_TOP, nullptr, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WPARAM(how), MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
  }
  --f.activating;
}

void OnFocusWindowGone(HWND hwnd) {
  FocusState& f = Focus();
  if (f.focus && IsSelfOrDescendant(f.focus, hwnd)) f.focus = 0;
  if (f.active == hwnd) {
    f.active = 0;
    HWND next = NextToActivate(hwnd);
    if (next) SetActive(next, WA_ACTIVE);
  }
}

void OnActiveWindowHidden(HWND hwnd) {
  FocusState& f = Focus();
  if (f.focus && IsSelfOrDescendant(f.focus, hwnd) && f.focus != f.active && !ShownOnScreen(f.focus)) {
    // A hidden child keeps no focus; its top-level window takes it.
    HWND top = TopLevelOf(hwnd);
    if (top != hwnd && ShownOnScreen(top)) SetFocus(top);
  }
  if (f.active != hwnd) return;
  HWND next = NextToActivate(hwnd);
  SetActive(next, WA_ACTIVE);
}

}  // namespace win16::user

using namespace win16::user;

HWND SetFocus(HWND hwnd) {
  FocusState& f = Focus();
  HWND old = Alive(f.focus) ? f.focus : 0;
  if (hwnd && !IsWindow(hwnd)) return 0;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (top && top != f.active) SetActive(top, WA_ACTIVE);
    old = Alive(f.focus) ? f.focus : 0;
  }
  if (old == hwnd) return old;
  f.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
  if (hwnd && f.focus == hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, WPARAM(old), 0);
  return old;
}

HWND GetFocus() {
  FocusState& f = Focus();
  return Alive(f.focus) ? f.focus : 0;
}

HWND SetActiveWindow(HWND hwnd) {
  FocusState& f = Focus();
  HWND old = Alive(f.active) ? f.active : 0;
  if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return old;
  SetActive(hwnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  FocusState& f = Focus();
  return Alive(f.active) ? f.active : 0;
}

BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) || GetActiveWindow() == hwnd; }

HWND GetLastActivePopup(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  HWND found = hwnd;
  for (int depth = 0; depth < 16; ++depth) {
    HWND next = 0;
    for (HWND top : ZOrder(0)) {
      auto t = FindWindowRecord(top);
      if (t && t->owner == found && ShownOnScreen(top) && IsWindowEnabled(top)) {
        next = top;
        break;
      }
    }
    if (!next) break;
    found = next;
  }
  return found;
}

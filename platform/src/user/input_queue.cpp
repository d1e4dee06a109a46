// The system input queue. Mouse and keyboard events come in from the display
// backend's thread or from tests and wait here in order. A task's message
// call looks at the first event: when it is for a window of that task it is
// taken and turned into a message there and then (the window under the
// mouse, or the capture window; the focus window, or the active window for
// keys), which is when WM_NCHITTEST and WM_SETCURSOR are sent, a click
// activates its top-level window and a second click becomes a double click.
// An event for another task's window waits until that task asks, as in
// Windows, so input is never reordered.
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

#include "core/subsystems.h"
#include "core/task.h"
#include "display/display.h"
#include "user/screen_internal.h"

namespace win16::user {

namespace {

struct RawEvent {
  InputEvent e;
  DWORD time = 0;
  WPARAM mk = 0;  // buttons and shift keys down once this event is in
};

struct ClickMemory {
  HWND hwnd = 0;
  UINT message = 0;
  DWORD time = 0;
  POINT pt{0, 0};
};

struct InputState {
  std::mutex lock;  // the raw queue and the asynchronous state: any thread
  std::deque<RawEvent> raw;
  BYTE buttons = 0;  // MK_ bits of the buttons down, as events came in
  POINT cursor{0, 0};
  // Under the session lock (task threads only):
  std::map<HTASK, std::deque<MSG>> cooked;
  std::map<HTASK, bool> cooking;
  ClickMemory last_click;
  UINT double_click_ms = 500;
  bool swapped = false;
};

InputState& Input() {
  static InputState state;
  return state;
}

void Reset() {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.raw.clear();
    s.buttons = 0;
  }
  s.cooked.clear();
  s.cooking.clear();
  s.last_click = {};
}
const bool kInputHooks = (core::AddSessionHooks(&Reset, &Reset), true);

// The display backend's mouse and keyboard, from its own thread: queued
// here and nothing more (its buttons are 1 left, 2 middle, 3 right).
void FromDisplay(const display::InputEvent& d, void*) {
  InputEvent e;
  e.pt = POINT{int16_t(d.x), int16_t(d.y)};
  e.button = d.button == 3 ? 1 : d.button == 2 ? 2 : 0;
  e.vk = BYTE(d.vk);
  e.scan = d.scan;
  switch (d.kind) {
    case display::InputEvent::kMouseMove:
      e.kind = InputEvent::kMouseMove;
      break;
    case display::InputEvent::kButtonDown:
      e.kind = InputEvent::kButtonDown;
      break;
    case display::InputEvent::kButtonUp:
      e.kind = InputEvent::kButtonUp;
      break;
    case display::InputEvent::kKeyDown:
      e.kind = InputEvent::kKeyDown;
      break;
    case display::InputEvent::kKeyUp:
      e.kind = InputEvent::kKeyUp;
      break;
    default:
      return;  // Windows 3.1 has no wheel
  }
  if ((e.kind == InputEvent::kKeyDown || e.kind == InputEvent::kKeyUp) && !e.vk) return;
  PushInput(e);
}

void TakeDisplayInput() { display::SetInputCallback(&FromDisplay, nullptr); }
void DropDisplayInput() { display::SetInputCallback(nullptr, nullptr); }
const core::Subsystem kInput{"USER input", core::kRankUser, &TakeDisplayInput, &DropDisplayInput};
const bool kInputJoined = (core::JoinSession(&kInput), true);

WPARAM ButtonBit(int button) { return button == 1 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON; }

UINT ButtonMessage(InputEvent::Kind kind, int button) {
  UINT base = button == 1 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  return kind == InputEvent::kButtonDown ? base : base + 1;
}

bool PeekRaw(RawEvent* out) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.raw.empty()) return false;
  *out = s.raw.front();
  return true;
}

void PopRaw() {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.raw.empty()) s.raw.pop_front();
}

// The visible window under a screen point among those below hwnd in its
// parent's z-order, taken down to its deepest child there; 0 when none is.
// A window that answers HTTRANSPARENT (a group box over its radio buttons)
// lets the click through to these before its parent.
HWND BelowAt(HWND hwnd, POINT pt) {
  for (HWND s = GetWindow(hwnd, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(s, &r);
    if (!IsWindowVisible(s) || pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
    for (int depth = 0; depth < 64; ++depth) {
      POINT cp = pt;
      ScreenToClient(s, &cp);
      HWND c = ChildWindowFromPoint(s, cp);
      if (!c || c == s || !IsWindowVisible(c)) break;
      s = c;
    }
    return s;
  }
  return 0;
}

// The window an event is for, and whether it comes captured.
HWND TargetOf(const RawEvent& r, bool* captured, bool* system_key) {
  *captured = false;
  *system_key = false;
  if (r.e.kind == InputEvent::kKeyDown || r.e.kind == InputEvent::kKeyUp) {
    HWND focus = GetFocus();
    if (focus) return focus;
    *system_key = true;
    return GetActiveWindow();
  }
  if (HWND cap = GetCapture()) {
    *captured = true;
    return cap;
  }
  HWND hwnd = WindowFromPoint(r.e.pt);
  return IsDesktop(hwnd) ? 0 : hwnd;
}

void Cook(HTASK task, const RawEvent& r, HWND target, bool captured, bool system_key) {
  InputState& s = Input();
  std::deque<MSG>& out = s.cooked[task];
  if (r.e.kind == InputEvent::kKeyDown || r.e.kind == InputEvent::kKeyUp) {
    bool down = r.e.kind == InputEvent::kKeyDown;
    bool alt = KeyDown(VK_MENU) || (r.e.vk == VK_MENU && down);
    bool sys = system_key || alt || r.e.vk == VK_F10;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lparam = 1u | (DWORD(r.e.scan & 0xFF) << 16);
    if (alt) lparam |= 1u << 29;
    if (KeyDown(r.e.vk)) lparam |= 1u << 30;
    if (!down) lparam |= 1u << 31;
    out.push_back(MSG{target, message, WPARAM(r.e.vk), LPARAM(lparam), r.time, r.e.pt});
    return;
  }
  POINT pt = r.e.pt;
  UINT mouse_message =
      r.e.kind == InputEvent::kMouseMove ? UINT(WM_MOUSEMOVE) : ButtonMessage(r.e.kind, r.e.button);
  LRESULT hit = HTCLIENT;
  if (!captured) {
    for (int depth = 0; depth < 64; ++depth) {
      hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (hit != HTTRANSPARENT) break;
      if (HWND below = BelowAt(target, pt)) {
        target = below;
        continue;
      }
      HWND parent = GetParent(target);
      if (!parent || !IsWindow(parent) || (GetWindowLong(target, GWL_STYLE) & WS_CHILD) == 0) break;
      target = parent;
    }
    if (!IsWindow(target)) return;
    HWND top = TopLevelOf(target);
    if (!IsWindowEnabled(top) || !IsWindowEnabled(target)) hit = HTERROR;
    if (r.e.kind != InputEvent::kButtonUp)
      SendMessage(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(WORD(SHORT(hit)), mouse_message));
    if (!IsWindow(target)) return;
    if (hit == HTERROR) {
      // A window disabled under a modal one: the click brings the modal one up.
      if (r.e.kind == InputEvent::kButtonDown) {
        HWND popup = GetLastActivePopup(top);
        if (popup && popup != top) SetActive(popup, WA_CLICKACTIVE);
        MessageBeep(0);
      }
      return;
    }
    // A press in a window that is not the active one: WM_MOUSEACTIVATE
    // (which the window's parents answer first) says whether it activates
    // and whether the press is eaten.
    if (r.e.kind == InputEvent::kButtonDown && (target != top || GetActiveWindow() != top)) {
      LRESULT how = SendMessage(target, WM_MOUSEACTIVATE, WPARAM(top), MAKELPARAM(WORD(SHORT(hit)), mouse_message));
      if (!IsWindow(target)) return;
      bool activate = how != MA_NOACTIVATE && how != MA_NOACTIVATEANDEAT;
      if (activate && GetActiveWindow() != top) {
        SetActive(top, WA_CLICKACTIVE);
        if (!IsWindow(target)) return;
      }
      if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT) return;
    }
  }
  UINT message = mouse_message;
  WPARAM wparam = r.mk;
  LPARAM lparam;
  if (hit == HTCLIENT) {
    POINT c = pt;
    ScreenToClient(target, &c);
    lparam = MAKELPARAM(c.x, c.y);
    if (r.e.kind == InputEvent::kButtonDown) {
      auto w = FindWindowRecord(target);
      ClickMemory& last = s.last_click;
      bool dbl = w && w->cls && (w->cls->wc.style & CS_DBLCLKS) && last.hwnd == target && last.message == message &&
                 DWORD(r.time - last.time) <= s.double_click_ms && std::abs(pt.x - last.pt.x) <= 4 &&
                 std::abs(pt.y - last.pt.y) <= 4;
      if (dbl) {
        message += 2;  // WM_xBUTTONDOWN + 2 = WM_xBUTTONDBLCLK
        last = {};
      } else {
        last = ClickMemory{target, message, r.time, pt};
      }
    }
  } else {
    message = mouse_message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    wparam = WPARAM(SHORT(hit));
    lparam = MAKELPARAM(pt.x, pt.y);
    if (r.e.kind == InputEvent::kButtonDown) s.last_click = {};
  }
  out.push_back(MSG{target, message, wparam, lparam, r.time, pt});
}

// Turns the first raw event into a message of this task when it is for one
// of its windows. Events for no window are dropped on the way.
void CookHead(HTASK task) {
  InputState& s = Input();
  if (s.cooking[task] || !s.cooked[task].empty()) return;
  s.cooking[task] = true;
  RawEvent r;
  while (s.cooked[task].empty() && PeekRaw(&r)) {
    bool captured, system_key;
    HWND target = TargetOf(r, &captured, &system_key);
    HTASK owner = target ? WindowTask(target) : 0;
    if (!target || !owner || !core::TaskAlive(owner)) {
      PopRaw();
      continue;
    }
    if (owner != task) {
      core::WakeTask(owner);
      break;
    }
    PopRaw();
    Cook(task, r, target, captured, system_key);
  }
  s.cooking[task] = false;
}

}  // namespace

void PushInput(const InputEvent& event) {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    RawEvent r{event, core::ClockNow(), 0};
    if (event.kind == InputEvent::kButtonDown) s.buttons |= BYTE(ButtonBit(event.button));
    if (event.kind == InputEvent::kButtonUp) s.buttons &= BYTE(~ButtonBit(event.button));
    if (event.kind == InputEvent::kKeyDown || event.kind == InputEvent::kKeyUp) {
      r.e.pt = s.cursor;
    } else {
      s.cursor = event.pt;
    }
    r.mk = s.buttons;
    // Moves in a row come as one: the last place counts.
    if (event.kind == InputEvent::kMouseMove && !s.raw.empty() && s.raw.back().e.kind == InputEvent::kMouseMove)
      s.raw.back() = r;
    else
      s.raw.push_back(r);
  }
  if (event.kind == InputEvent::kKeyDown || event.kind == InputEvent::kKeyUp)
    NoteAsyncKey(event.vk, event.kind == InputEvent::kKeyDown);
  if (event.kind == InputEvent::kButtonDown || event.kind == InputEvent::kButtonUp) {
    static const BYTE kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    NoteAsyncKey(kVk[event.button < 0 || event.button > 2 ? 0 : event.button], event.kind == InputEvent::kButtonDown);
  }
  std::vector<HTASK> tasks;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    for (auto& q : AllQueues()) tasks.push_back(q->task);
  }
  for (HTASK t : tasks) core::WakeTask(t);
}

void ForgetLastClick() { Input().last_click = {}; }

bool InputPending() {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.raw.empty()) return true;
  }
  for (auto& [task, q] : s.cooked)
    if (!q.empty()) return true;
  return false;
}

bool TakeInputMessage(HTASK task, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove) {
  CookHead(task);
  std::deque<MSG>& q = Input().cooked[task];
  if (q.empty()) return false;
  if (!IsWindow(q.front().hwnd)) {
    q.pop_front();
    return TakeInputMessage(task, msg, filter, lo, hi, remove);
  }
  if (!Matches(q.front(), filter, lo, hi)) return false;
  *msg = q.front();
  if (remove) {
    q.pop_front();
    NoteKeyMessage(*msg);
  }
  return true;
}

bool HasInputFor(HTASK task, HWND filter, UINT lo, UINT hi) {
  MSG msg;
  return TakeInputMessage(task, &msg, filter, lo, hi, false);
}

POINT CursorPosition() {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.cursor;
}

void SetCursorPosition(POINT p) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  s.cursor = p;
}

}  // namespace win16::user

using namespace win16::user;

void GetCursorPos(LPPOINT point) {
  if (point) *point = CursorPosition();
}

void SetCursorPos(int x, int y) { SetCursorPosition(POINT{int16_t(x), int16_t(y)}); }

UINT GetDoubleClickTime() { return Input().double_click_ms; }
void SetDoubleClickTime(UINT ms) { Input().double_click_ms = ms ? ms : 500; }

BOOL SwapMouseButton(BOOL swap) {
  BOOL was = Input().swapped;
  Input().swapped = swap != FALSE;
  return was;
}

DWORD GetMessagePos() {
  POINT p = CursorPosition();
  return DWORD(MAKELONG(p.x, p.y));
}

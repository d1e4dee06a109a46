// Driving windows through the system input queue, as a person would.
#include "win16test/driver.h"

#include <strings.h>

#include <cctype>

#include "user/screen_internal.h"
#include "win16test/testing.h"

namespace win16test {

namespace {

using win16::user::InputEvent;

void Push(InputEvent::Kind kind, POINT pt, int button = 0, BYTE vk = 0) {
  InputEvent e;
  e.kind = kind;
  e.pt = pt;
  e.button = button;
  e.vk = vk;
  // The virtual key doubles as the scan code; there is no table of real scan codes here.
  e.scan = vk;
  win16::user::PushInput(e);
}

POINT ToScreen(HWND hwnd, int x, int y) {
  POINT p{int16_t(x), int16_t(y)};
  ClientToScreen(hwnd, &p);
  return p;
}

// Brings a menu text to the form used for comparing: no shortcut after the tab, no mnemonic mark,
// small letters. "&Open\tCtrl+O" becomes "open", and "&&" becomes a single '&'.
std::string Plain(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += char(tolower((unsigned char)text[i]));
  }
  return out;
}

std::string Lower(const std::string& s) {
  std::string out;
  for (char c : s) out += char(tolower((unsigned char)c));
  return out;
}

// Returns the zero-based position of the first match, or -1. Both texts go through Plain, so a
// caller may write the item with or without its '&'.
int ItemIndex(HMENU menu, const std::string& text) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    char buf[256];
    GetMenuString(menu, UINT(i), buf, sizeof buf, MF_BYPOSITION);
    if (Plain(buf) == Plain(text)) return i;
  }
  return -1;
}

POINT Centre(const RECT& r) { return POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; }

// The virtual key and shift of a character on the US keyboard, vk 0 for none.
BYTE KeyOf(char c, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') return BYTE(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    *shift = true;
    return BYTE(c);
  }
  if (c >= '0' && c <= '9') return BYTE(c);
  const char* shifted_digits = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i)
    if (c == shifted_digits[i]) {
      *shift = true;
      return BYTE('0' + i);
    }
  struct {
    char plain, shifted;
    BYTE vk;
  } const keys[] = {{';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE},
                    {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD},
                    {'\'', '"', 0xDE}};
  for (auto& k : keys) {
    if (c == k.plain) return k.vk;
    if (c == k.shifted) {
      *shift = true;
      return k.vk;
    }
  }
  if (c == ' ') return VK_SPACE;
  // Control characters become keys here, so Type("abc\n") ends with Enter. A 0 at the end means no
  // key, and Type skips that character.
  if (c == '\r' || c == '\n') return VK_RETURN;
  if (c == '\t') return VK_TAB;
  if (c == '\b') return VK_BACK;
  return 0;
}

}  // namespace

// Returns the topmost window that meets every condition set in the query. An empty string, a null
// within or a negative id sets no condition; IsChild leaves out the within window itself.
HWND FindWindowBy(const WindowQuery& q) {
  for (HWND h : win16::user::AllWindowsTopDown()) {
    if (q.within && !IsChild(q.within, h)) continue;
    if (!q.class_name.empty()) {
      char cls[128];
      GetClassName(h, cls, sizeof cls);
      if (strcasecmp(cls, q.class_name.c_str()) != 0) continue;
    }
    if (!q.caption.empty()) {
      char text[256];
      GetWindowText(h, text, sizeof text);
      if (Lower(text) != Lower(q.caption)) continue;
    }
    if (q.id >= 0 && GetWindowWord(h, GWW_ID) != WORD(q.id)) continue;
    return h;
  }
  return 0;
}

// Leaves the click in the queue for whichever loop takes input next. A modal hook relies on that:
// the menu or box that is opening handles the click in its own loop.
void QueueClick(POINT screen, int button) {
  win16::user::ForgetLastClick();
  Push(InputEvent::kMouseMove, screen);
  Push(InputEvent::kButtonDown, screen, button);
  Push(InputEvent::kButtonUp, screen, button);
}

// Modifiers enclose the key and are released in reverse order, so each queued key leaves none held
// for the next.
void QueueKey(BYTE vk, bool shift, bool control, bool alt) {
  POINT none{0, 0};
  if (shift) Push(InputEvent::kKeyDown, none, 0, VK_SHIFT);
  if (control) Push(InputEvent::kKeyDown, none, 0, VK_CONTROL);
  if (alt) Push(InputEvent::kKeyDown, none, 0, VK_MENU);
  Push(InputEvent::kKeyDown, none, 0, vk);
  Push(InputEvent::kKeyUp, none, 0, vk);
  if (alt) Push(InputEvent::kKeyUp, none, 0, VK_MENU);
  if (control) Push(InputEvent::kKeyUp, none, 0, VK_CONTROL);
  if (shift) Push(InputEvent::kKeyUp, none, 0, VK_SHIFT);
}

bool InputPending() { return win16::user::InputPending(); }

// Works in two stages: pumps until the input queue is empty or the time is up, then handles the
// messages that input left behind. The result tells of the first stage alone; the second runs even
// after a timeout.
bool SettleInput(int time_limit_ms) {
  bool ok = PumpUntil([] { return !win16::user::InputPending(); }, time_limit_ms);
  // What the input caused (WM_CHAR from TranslateMessage, posted commands, paints).
  MSG msg;
  // The count keeps a window that posts to itself without end from holding the caller here.
  for (int i = 0; i < 10000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD); ++i) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return ok;
}

void ClickScreen(POINT screen, int button) {
  QueueClick(screen, button);
  SettleInput();
}

void Click(HWND hwnd, int x, int y, int button) { ClickScreen(ToScreen(hwnd, x, y), button); }

void DoubleClick(HWND hwnd, int x, int y) {
  POINT p = ToScreen(hwnd, x, y);
  win16::user::ForgetLastClick();
  Push(InputEvent::kMouseMove, p);
  // One move serves both presses, and the last click was forgotten above, so the first press
  // cannot count as the second half of an older click.
  for (int i = 0; i < 2; ++i) {
    Push(InputEvent::kButtonDown, p);
    Push(InputEvent::kButtonUp, p);
  }
  SettleInput();
}

void Drag(HWND hwnd, POINT from, POINT to) {
  POINT a = ToScreen(hwnd, from.x, from.y), b = ToScreen(hwnd, to.x, to.y);
  win16::user::ForgetLastClick();
  Push(InputEvent::kMouseMove, a);
  Push(InputEvent::kButtonDown, a);
  // Through the middle, so that the window sees the mouse on its way.
  Push(InputEvent::kMouseMove, POINT{int16_t((a.x + b.x) / 2), int16_t((a.y + b.y) / 2)});
  // Handles the press and the halfway move while the button is still down, before the final move
  // and release are queued.
  SettleInput();
  Push(InputEvent::kMouseMove, b);
  Push(InputEvent::kButtonUp, b);
  SettleInput();
}

void MoveMouse(POINT screen) {
  Push(InputEvent::kMouseMove, screen);
  SettleInput();
}

void PressKey(BYTE vk, bool shift, bool control, bool alt) {
  QueueKey(vk, shift, control, alt);
  SettleInput();
}

// Queues the keys of the whole text and settles once at the end, so no message is handled between
// two characters by this function.
void Type(const std::string& text) {
  for (char c : text) {
    bool shift = false;
    BYTE vk = KeyOf(c, &shift);
    if (vk) QueueKey(vk, shift, false, false);
  }
  SettleInput();
}

// Clicks the bar item, then lets the hook answer each popup by queueing a click on the next entry
// of the path. depth counts the entries used: for {"File", "Open"} it starts at 1 for the bar and
// reaches 2 once "Open" is clicked.
bool ChooseMenuItem(HWND hwnd, const std::vector<std::string>& path) {
  if (path.empty()) return false;
  HMENU bar = GetMenu(hwnd);
  int first = bar ? ItemIndex(bar, path[0]) : -1;
  RECT r;
  // A missing bar item fails here, before any input is queued or the hook is replaced.
  if (first < 0 || !win16::user::MenuBarItemRect(hwnd, first, &r)) return false;
  size_t depth = 1;
  bool found = true;
  // A dialog or box the chosen command opens goes to the hook the caller set.
  void* outer_context = nullptr;
  win16::ModalHook outer = win16::GetModalHook(&outer_context);
  ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalMenu) return outer ? outer(w, outer_context) : 0;
    HMENU menu = win16::user::MenuOfPopup(w.hwnd);
    if (depth >= path.size() || !menu) return 0;
    int index = ItemIndex(menu, path[depth]);
    RECT item;
    if (index < 0 || !win16::user::OpenPopupItemRect(menu, index, &item)) {
      found = false;
      // For a popup directly under the bar, the first Escape closes it and the second leaves the
      // bar.
      QueueKey(VK_ESCAPE);
      QueueKey(VK_ESCAPE);
      return 0;
    }
    ++depth;
    QueueClick(Centre(item));
    return 0;
  });
  // The popups open while this call pumps input, so the hook, which holds references to the locals
  // above, does its work before it returns.
  ClickScreen(Centre(r));
  // The depth test catches a popup that did not open: with two entries and a bar item that is a
  // plain command, depth stays at 1.
  return found && depth == path.size();
}

// Only queues the click, so the box's own loop must run afterwards to take it. False means that
// the box has no such button.
bool PressMessageBoxButton(HWND box, int id) {
  RECT r;
  if (!win16::user::MessageBoxButtonRect(box, id, &r)) return false;
  QueueClick(Centre(r));
  return true;
}

// The hook keeps a pointer to this object, so it must stay in place while installed. Nested scopes
// must end in reverse order, as each puts back the hook it found.
ModalHookScope::ModalHookScope(std::function<int(const win16::ModalWindow&)> answer) : answer_(std::move(answer)) {
  previous_ = win16::GetModalHook(&previous_context_);
  win16::SetModalHook(&ModalHookScope::Call, this);
}

ModalHookScope::~ModalHookScope() { win16::SetModalHook(previous_, previous_context_); }

int ModalHookScope::Call(const win16::ModalWindow& window, void* self) {
  auto* scope = static_cast<ModalHookScope*>(self);
  // Counted before the answer runs, so an answer that reads the count finds its own window
  // included.
  ++scope->opened_;
  return scope->answer_(window);
}

}  // namespace win16test

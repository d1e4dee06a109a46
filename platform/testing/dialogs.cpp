// The dialog driver: mouse and key events into the system input queue,
// then the dialog's messages handled until the queue has none left.
#include "win16test/dialogs.h"

#include <cctype>

#include "user/screen_internal.h"

namespace win16test {
namespace {

using win16::user::InputEvent;

POINT ScreenPoint(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

// Only queues the event. Nothing reaches a window until Settle takes messages, so a caller can
// line up a whole gesture first.
void Push(InputEvent::Kind kind, POINT pt, BYTE vk = 0) {
  InputEvent e;
  e.kind = kind;
  e.pt = pt;
  e.vk = vk;
  win16::user::PushInput(e);
}

void Button(POINT screen) {
  Push(InputEvent::kMouseMove, screen);
  Push(InputEvent::kButtonDown, screen);
  Push(InputEvent::kButtonUp, screen);
}

// The key and Shift a character takes on a US keyboard.
bool KeyOf(char c, BYTE* vk, bool* shift) {
  // The index of a character is the digit whose key gives it with Shift: '%' stands at index 5, so
  // it becomes the key '5' with Shift.
  static const char kShifted[] = ")!@#$%^&*(";
  *shift = false;
  // Both cases share the capital's code as their virtual key: 'a' and 'A' both give 0x41, and
  // Shift alone tells them apart.
  if (isalpha((unsigned char)c)) {
    *vk = BYTE(toupper((unsigned char)c));
    *shift = isupper((unsigned char)c) != 0;
    return true;
  }
  if (isdigit((unsigned char)c)) {
    *vk = BYTE(c);
    return true;
  }
  // Stops at ten, before the string's closing zero, so a '\0' in the text does not match as a key.
  for (int i = 0; i < 10; ++i)
    if (kShifted[i] == c) {
      *vk = BYTE('0' + i);
      *shift = true;
      return true;
    }
  struct Punct {
    char plain, shifted;
    BYTE vk;
  };
  static const Punct kPunct[] = {{';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},
                                 {'.', '>', 0xBE}, {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB},
                                 {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE}};
  for (auto& p : kPunct) {
    if (c == p.plain || c == p.shifted) {
      *vk = p.vk;
      *shift = c == p.shifted;
      return true;
    }
  }
  if (c == ' ') {
    *vk = VK_SPACE;
    return true;
  }
  // Tab, newline and characters beyond ASCII punctuation normally end here, and Type then skips
  // them. Enter and Tab have to be sent with Key.
  return false;
}

}  // namespace

HWND FindControl(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Finishes when a peek finds no message and no input is pending. The cap of 10000 rounds, empty
// ones included, ends the call even if a window keeps posting messages to itself.
void Settle(HWND dialog) {
  for (int rounds = 0; rounds < 10000; ++rounds) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (!win16::user::InputPending()) return;
      continue;
    }
    // The peek has removed WM_QUIT, so it is posted again for the message loop further out. The
    // cast brings back the sign of a 16-bit exit code: 0xFFFF goes out as -1.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(int16_t(msg.wParam)));
      return;
    }
    // An earlier message may have destroyed the dialog, and the remaining ones then go out the
    // plain way. A message IsDialogMessage took is already handled and must not be dispatched
    // twice.
    if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

void ClickAt(HWND dialog, HWND window, POINT client) {
  // Without this, two calls in quick succession on one spot could be taken as a double click.
  win16::user::ForgetLastClick();
  Button(ScreenPoint(window, client));
  Settle(dialog);
}

// A client rectangle starts at 0,0, so halving right and bottom gives the centre: 80 by 24 is
// clicked at 40,12.
void Click(HWND dialog, HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  ClickAt(dialog, window, POINT{int16_t(r.right / 2), int16_t(r.bottom / 2)});
}

// Both presses are queued before Settle runs, so no message handling comes between them that could
// draw them apart.
void DoubleClickAt(HWND dialog, HWND window, POINT client) {
  win16::user::ForgetLastClick();
  POINT screen = ScreenPoint(window, client);
  Button(screen);
  Push(InputEvent::kButtonDown, screen);
  Push(InputEvent::kButtonUp, screen);
  Settle(dialog);
}

// The modifiers go down before the key and up after it in reverse order, all queued before Settle,
// so none stays held for the next call.
void Key(HWND dialog, BYTE vk, int modifiers) {
  POINT nowhere{0, 0};
  if (modifiers & kShift) Push(InputEvent::kKeyDown, nowhere, VK_SHIFT);
  if (modifiers & kControl) Push(InputEvent::kKeyDown, nowhere, VK_CONTROL);
  if (modifiers & kAlt) Push(InputEvent::kKeyDown, nowhere, VK_MENU);
  Push(InputEvent::kKeyDown, nowhere, vk);
  Push(InputEvent::kKeyUp, nowhere, vk);
  if (modifiers & kAlt) Push(InputEvent::kKeyUp, nowhere, VK_MENU);
  if (modifiers & kControl) Push(InputEvent::kKeyUp, nowhere, VK_CONTROL);
  if (modifiers & kShift) Push(InputEvent::kKeyUp, nowhere, VK_SHIFT);
  Settle(dialog);
}

void Type(HWND dialog, const std::string& text) {
  for (char c : text) {
    BYTE vk = 0;
    bool shift = false;
    if (KeyOf(c, &vk, &shift)) Key(dialog, vk, shift ? kShift : kNone);
  }
}

void SetText(HWND dialog, int id, const std::string& text) {
  HWND c = FindControl(dialog, id);
  if (!c) return;
  char name[16] = {};
  GetClassName(c, name, sizeof name);
  // A combo box's field is its edit.
  HWND target = c;
  if (lstrcmpi(name, "COMBOBOX") == 0) {
    HWND edit = GetWindow(c, GW_CHILD);
    // A combo box without an edit among its children leaves the loop with edit null, and the combo
    // box itself stays the target.
    while (edit) {
      GetClassName(edit, name, sizeof name);
      if (lstrcmpi(name, "EDIT") == 0) break;
      edit = GetWindow(edit, GW_HWNDNEXT);
    }
    if (edit) target = edit;
  }
  // The click gives the control the focus. Control+Home, then Shift+Control+End, select the old
  // text, and the first typed character replaces it.
  Click(dialog, target);
  Key(dialog, VK_HOME, kControl);
  Key(dialog, VK_END, kShift | kControl);
  // With nothing to type, no character would replace the selection, so Delete has to clear it.
  if (text.empty()) Key(dialog, VK_DELETE);
  Type(dialog, text);
}

void Check(HWND dialog, int id, bool checked) {
  HWND c = FindControl(dialog, id);
  // State 2, the grey one, counts as not checked. An automatic three-state box that is grey needs
  // two clicks to become checked (2, 0, 1); the limit of three ends the loop for a box that does
  // not respond.
  for (int tries = 0; c && tries < 3 && (SendMessage(c, BM_GETCHECK, 0, 0) == 1) != checked; ++tries) Click(dialog, c);
}

void SelectItem(HWND dialog, int id, int index) {
  HWND c = FindControl(dialog, id);
  if (!c) return;
  char name[16] = {};
  GetClassName(c, name, sizeof name);
  HWND list = c;
  if (lstrcmpi(name, "COMBOBOX") == 0) {
    RECT r{};
    GetClientRect(c, &r);
    // Two pixels inside the right edge is on the drop-down arrow. The opened list holds the mouse
    // capture, which is how its window is found on the next line.
    ClickAt(dialog, c, POINT{int16_t(r.right - 2), int16_t(r.bottom / 2)});
    list = GetCapture();
    if (!list) return;
  }
  // Scrolls first, because the item's rectangle depends on the scroll position and the click must
  // land on a visible row.
  SendMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
  RECT item{};
  if (SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&item)) == LB_ERR) return;
  ClickAt(dialog, list, POINT{int16_t((item.left + item.right) / 2), int16_t((item.top + item.bottom) / 2)});
}

void Press(HWND dialog, int id) {
  if (HWND c = FindControl(dialog, id)) Click(dialog, c);
}

std::string ItemText(HWND dialog, int id) {
  // Text beyond 259 characters is cut, as the last byte is for the closing zero.
  char text[260] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

}  // namespace win16test

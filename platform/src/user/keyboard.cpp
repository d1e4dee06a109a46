// The key state and TranslateMessage. Two states are kept, as in Windows:
// the asynchronous one, changed the moment an event comes in
// (GetAsyncKeyState), and the one the task's messages have shown so far,
// changed when a key or button message is taken from the queue
// (GetKeyState), so that a program reading the shift key while it handles a
// message sees it as it was for that message. TranslateMessage makes
// WM_CHAR (WM_SYSCHAR with Alt) from a key-down with the US keyboard layout.
#include <array>
#include <atomic>
#include <cstring>

#include "user/screen_internal.h"

namespace win16::user {

namespace {

struct KeyState {
  std::array<BYTE, 256> sync{};                // 0x80 down, 0x01 toggled
  std::array<std::atomic<BYTE>, 256> async{};  // from any thread
};

KeyState& Keys() {
  static KeyState state;
  return state;
}

void Reset() {
  Keys().sync.fill(0);
  for (auto& a : Keys().async) a = 0;
}
const bool kKeyHooks = (core::AddSessionHooks(&Reset, nullptr), true);

void Set(std::array<BYTE, 256>& keys, BYTE vk, bool down) {
  BYTE& k = keys[vk];
  if (down && !(k & 0x80)) k ^= 0x01;
  k = BYTE(down ? (k | 0x80) : (k & ~0x80));
}

// The character a key makes with the shift state given, 0 for none.
char CharOf(BYTE vk, bool shift, bool caps, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return char(vk - 'A' + 1);
    return (shift != caps) ? char(vk) : char(vk - 'A' + 'a');
  }
  if (control) {
    if (vk == VK_RETURN) return '\n';
    if (vk == VK_BACK) return 0x7F;
    return 0;
  }
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : char(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return char('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return 8;
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 27;
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_DIVIDE:
      return '/';
    case 0xBA:
      return shift ? ':' : ';';
    case 0xBB:
      return shift ? '+' : '=';
    case 0xBC:
      return shift ? '<' : ',';
    case 0xBD:
      return shift ? '_' : '-';
    case 0xBE:
      return shift ? '>' : '.';
    case 0xBF:
      return shift ? '?' : '/';
    case 0xC0:
      return shift ? '~' : '`';
    case 0xDB:
      return shift ? '{' : '[';
    case 0xDC:
      return shift ? '|' : '\\';
    case 0xDD:
      return shift ? '}' : ']';
    case 0xDE:
      return shift ? '"' : '\'';
  }
  return 0;
}

}  // namespace

void NoteKeyMessage(const MSG& msg) {
  auto& keys = Keys().sync;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
      Set(keys, BYTE(msg.wParam), down);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      Set(keys, VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      Set(keys, VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
      Set(keys, VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      Set(keys, VK_RBUTTON, false);
      break;
  }
}

void NoteAsyncKey(BYTE vk, bool down) {
  std::atomic<BYTE>& k = Keys().async[vk];
  BYTE v = k;
  if (down && !(v & 0x80)) v ^= 0x01;
  k = BYTE(down ? (v | 0x80) : (v & ~0x80));
}

bool KeyDown(BYTE vk) { return (Keys().sync[vk] & 0x80) != 0; }

}  // namespace win16::user

using namespace win16::user;

// Down gives the sign bit of a 16-bit value, as Windows' int was.
int GetKeyState(int vk) {
  BYTE k = Keys().sync[BYTE(vk)];
  return int(int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 0x01)));
}

int GetAsyncKeyState(int vk) {
  BYTE k = Keys().async[BYTE(vk)];
  return int(int16_t((k & 0x80) ? 0x8000 : 0));
}

void GetKeyboardState(BYTE* state) {
  if (state) memcpy(state, Keys().sync.data(), 256);
}

void SetKeyboardState(BYTE* state) {
  if (state) memcpy(Keys().sync.data(), state, 256);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  bool shift = KeyDown(VK_SHIFT);
  bool caps = (Keys().sync[VK_CAPITAL] & 0x01) != 0;
  bool control = KeyDown(VK_CONTROL);
  char c = CharOf(BYTE(msg->wParam), shift, caps, control && msg->message == WM_KEYDOWN);
  if (!c) return FALSE;
  if (msg->message == WM_SYSKEYDOWN && c >= 'A' && c <= 'Z' && !shift) c = char(c - 'A' + 'a');
  UINT chmsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  if (msg->wParam == VK_MENU) return FALSE;
  PostMessage(msg->hwnd, chmsg, WPARAM(BYTE(c)), msg->lParam);
  return TRUE;
}

// Test support that drives windows as a user would: every click, key and
// menu choice goes into the system input queue, as the display's mouse and
// keyboard do, and is taken by the window's task in its own message loop
// (hit-testing, WM_SETCURSOR, activation, capture, focus, double clicks and
// TranslateMessage all happen on the way). Each call returns when the
// events it queued have been taken and what they caused has been
// dispatched, modal loops (menus, message boxes) included.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace win16test {

// The first window, topmost first and parents before children, that
// matches everything given: its class name and caption (compared without
// regard to case; "" matches any), its control id (-1: any), and an ancestor.
struct WindowQuery {
  std::string class_name;
  std::string caption;
  int id = -1;
  HWND within = 0;
};
HWND FindWindowBy(const WindowQuery& query);

// Mouse input at a point of a window's client area (button 0 left, 1 right).
void Click(HWND hwnd, int x, int y, int button = 0);
void DoubleClick(HWND hwnd, int x, int y);
// Press at from, move to to, release there: client co-ordinates of hwnd.
void Drag(HWND hwnd, POINT from, POINT to);
void ClickScreen(POINT screen, int button = 0);
void MoveMouse(POINT screen);

// Keys: one key pressed and released, with the shift keys given held around it.
void PressKey(BYTE vk, bool shift = false, bool control = false, bool alt = false);
// Text typed on the US keyboard (shift for capitals and the shifted signs).
void Type(const std::string& text);

// Queues the same events without waiting (for use inside a modal hook,
// where the modal loop itself takes them).
void QueueClick(POINT screen, int button = 0);
void QueueKey(BYTE vk, bool shift = false, bool control = false, bool alt = false);

// Chooses an item of a window's menu bar by the texts on the way ("File",
// "Open..."; compared without '&', the accelerator text and case): a click
// on the bar item, then a click on each item as its pop-up opens. False when
// an item is not there (the menu is then closed with Esc).
bool ChooseMenuItem(HWND hwnd, const std::vector<std::string>& path);

// The button of an open message box, pressed with the mouse.
bool PressMessageBoxButton(HWND box, int id);

// A modal hook made of a function, set for the life of the object (the
// previous hook comes back after it). The function may answer (message
// boxes) or act through the Queue* calls and PressMessageBoxButton.
class ModalHookScope {
 public:
  explicit ModalHookScope(std::function<int(const win16::ModalWindow&)> answer);
  ~ModalHookScope();
  ModalHookScope(const ModalHookScope&) = delete;
  ModalHookScope& operator=(const ModalHookScope&) = delete;
  int opened() const { return opened_; }

 private:
  static int Call(const win16::ModalWindow& window, void* self);
  std::function<int(const win16::ModalWindow&)> answer_;
  win16::ModalHook previous_ = nullptr;
  void* previous_context_ = nullptr;
  int opened_ = 0;
};

// True while the system input queue holds events not yet taken.
bool InputPending();

// Dispatches until the system input queue is empty and nothing is left
// queued for this task; false at the time limit.
bool SettleInput(int time_limit_ms = 10000);

}  // namespace win16test

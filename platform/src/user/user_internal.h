// Windows and classes as the rest of the layer sees them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "user/window_screen.h"
#include "win/user.h"

namespace win16::core {

struct WindowClass {
  std::string name;
  WNDCLASS wc{};
  std::string menu_name;
  std::vector<BYTE> class_extra;
  std::string module;  // module of the registering instance; the class serves all its instances
};

struct Window {
  HWND handle = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  HWND parent = 0;
  HWND owner = 0;
  HTASK task = 0;
  HINSTANCE instance = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  std::string text;
  WORD id = 0;
  RECT rect{};
  std::vector<BYTE> extra;
  std::map<std::string, HANDLE> props;  // names upper-cased; atoms as "#n"
  std::vector<HWND> children;
  bool destroying = false;
  WindowScreen screen;  // client area, update region, menu bar (user/window_screen.h)
};

std::shared_ptr<Window> FindWindowRecord(HWND hwnd);
HTASK WindowTask(HWND hwnd);
// True when hwnd is ancestor or one of its descendants.
bool IsSelfOrDescendant(HWND hwnd, HWND ancestor);
std::vector<HWND> TopLevelWindows();
void DestroyTaskWindows(HTASK task);
void ResetWindows();

// Timers and queues.
void DropTimersOf(HWND hwnd);
void DropMessagesOf(HWND hwnd);

}  // namespace win16::core

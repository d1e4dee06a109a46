// The window and class records of USER's window manager. A window knows its
// class, procedure, task, parent, owner and children (in z-order), its
// rectangles, styles, text, id, extra bytes, properties and its update
// region. The window tree, painting, input and menus are built on these.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win/user.h"

namespace win16::user {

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
  HTASK task = 0;  // the task whose thread runs the procedure
  HINSTANCE instance = 0;
  // The tree: a child's parent, a pop-up's or overlapped window's owner (0
  // for none), and the children in z-order, topmost first. Top-level
  // windows are the desktop's children (window_table.cpp keeps their order).
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;
  DWORD style = 0;
  DWORD ex_style = 0;
  // The window rectangle in its parent's client co-ordinates (the screen's
  // for a top-level window), and the client rectangle in the window's own
  // co-ordinates: the whole window until a non-client area is drawn.
  RECT rect{};
  RECT client{};
  // The update region: the parts of the client area still to paint, as a
  // list of rectangles in client co-ordinates; empty when the window is
  // valid. The queue makes WM_PAINT while it is not empty (screen_work.h).
  std::vector<RECT> update;
  bool erase = false;  // the update region is to be erased (WM_ERASEBKGND) first
  std::string text;
  WORD id = 0;
  std::vector<BYTE> extra;
  std::map<std::string, HANDLE> props;  // names upper-cased; atoms as "#n"
  bool destroying = false;
};

// ---- The window table (window_table.cpp), under core::TableLock() --------
std::shared_ptr<Window> FindWindowRecord(HWND hwnd);
HTASK WindowTask(HWND hwnd);
// True when hwnd is ancestor or one of its descendants.
bool IsSelfOrDescendant(HWND hwnd, HWND ancestor);
// Top-level windows in z-order, topmost first.
std::vector<HWND> TopLevelWindows();
// Every window of a task.
std::vector<HWND> WindowsOfTask(HTASK task);
// Stores a new window and links it into the tree: a child at the bottom of
// its siblings, a top-level window at the top. 0 when no handle is free.
HWND AddWindow(std::shared_ptr<Window> w);
// Unlinks a window from the tree and forgets it.
void RemoveWindow(HWND hwnd);
void DestroyTaskWindows(HTASK task);
void ResetWindows();

}  // namespace win16::user

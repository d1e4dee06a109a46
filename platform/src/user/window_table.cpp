// The window table: window records by handle and the tree they form. The
// desktop's children (the top-level windows) are kept in z-order here, a
// window's own children in its record, topmost first.
#include <algorithm>

#include "core/handle_table.h"
#include "core/task.h"
#include "user/classes.h"
#include "user/window.h"

namespace win16::user {
namespace {

struct WindowTable {
  core::HandleTable<Window> windows{core::HandleKind::Window, 0x0010, 0xFFF0};
  std::vector<HWND> top_level;  // z-order, topmost first
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

std::vector<HWND>* SiblingsOf(const Window& w) {
  if (!w.parent) return &Table().top_level;
  auto parent = Table().windows.Get(w.parent);
  return parent ? &parent->children : nullptr;
}

}  // namespace

std::shared_ptr<Window> FindWindowRecord(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  return Table().windows.Get(hwnd);
}

HTASK WindowTask(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w ? w->task : 0;
}

bool IsSelfOrDescendant(HWND hwnd, HWND ancestor) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  for (int depth = 0; hwnd && depth < 64; ++depth) {
    if (hwnd == ancestor) return true;
    auto w = Table().windows.Get(hwnd);
    if (!w) return false;
    hwnd = w->parent;
  }
  return false;
}

std::vector<HWND> TopLevelWindows() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::vector<HWND> top;
  for (HWND hwnd : Table().top_level) {
    auto w = Table().windows.Get(hwnd);
    if (w && !w->destroying) top.push_back(hwnd);
  }
  return top;
}

std::vector<HWND> WindowsOfTask(HTASK task) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::vector<HWND> mine;
  for (auto& [handle, w] : Table().windows.items())
    if (w->task == task) mine.push_back(handle);
  return mine;
}

HWND AddWindow(std::shared_ptr<Window> w) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  HWND hwnd = Table().windows.Add(w);
  if (!hwnd) return 0;
  w->handle = hwnd;
  std::vector<HWND>* siblings = SiblingsOf(*w);
  if (!siblings) {
    Table().windows.Remove(hwnd);
    return 0;
  }
  // A new child goes below its siblings (a dialog's controls keep the order
  // of their template), a new top-level window on top.
  if (w->parent)
    siblings->push_back(hwnd);
  else
    siblings->insert(siblings->begin(), hwnd);
  return hwnd;
}

void RemoveWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  auto w = Table().windows.Get(hwnd);
  if (!w) return;
  if (std::vector<HWND>* siblings = SiblingsOf(*w))
    siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
  Table().windows.Remove(hwnd);
}

void DestroyTaskWindows(HTASK task) {
  std::vector<HWND> mine;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    for (auto& [handle, w] : Table().windows.items())
      if (w->task == task && !w->parent) mine.push_back(handle);
  }
  for (HWND hwnd : mine) DestroyWindow(hwnd);
  // Children of other tasks' windows that this task created.
  for (HWND hwnd : WindowsOfTask(task)) DestroyWindow(hwnd);
}

void ResetWindows() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Table().windows.Clear();
  Table().top_level.clear();
  ResetClasses();
}

}  // namespace win16::user

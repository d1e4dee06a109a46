// The window tree's order and co-ordinates. Siblings are kept topmost
// first: a parent's children in its record (a new child goes to the bottom,
// so creation order is the order a dialog walks), the top-level windows in
// a list of this file (a new one goes to the top). The desktop window covers
// the screen; top-level windows are placed in its co-ordinates, which are
// the screen's.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/core.h"
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::core {

HWND AddWindow(std::shared_ptr<Window> w);

namespace {

struct TreeState {
  std::vector<HWND> top;  // top-level windows, topmost first
  HWND desktop = 0;
  int width = 800, height = 600;
};

TreeState& Tree() {
  static TreeState state;
  return state;
}

LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ReadScreenSize() {
  char size[32];
  GetPrivateProfileString("display", "size", "800x600", size, sizeof size, "WIN16.INI");
  int w = 0, h = 0;
  if (sscanf(size, "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 4096 && h <= 4096) {
    Tree().width = w;
    Tree().height = h;
  } else {
    Tree().width = 800;
    Tree().height = 600;
  }
}

void OnSessionStart() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  Tree().top.clear();
  Tree().desktop = 0;
  ReadScreenSize();
}
void OnSessionEnd() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  Tree().top.clear();
  Tree().desktop = 0;
}
const bool kTreeHooks = (AddSessionHooks(&OnSessionStart, &OnSessionEnd), true);

bool Live(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !w->destroying;
}

}  // namespace

HWND DesktopWindow() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  TreeState& t = Tree();
  if (t.desktop && FindWindowRecord(t.desktop)) return t.desktop;
  auto cls = std::make_shared<WindowClass>();
  cls->name = "#32769";
  cls->wc.lpfnWndProc = &DesktopProc;
  cls->wc.lpszClassName = "#32769";
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = &DesktopProc;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = RECT{0, 0, int16_t(t.width), int16_t(t.height)};
  w->screen.client = w->rect;
  t.desktop = AddWindow(w);
  OnWindowRemoved(t.desktop);  // it is no top-level window among the others
  return t.desktop;
}

bool IsDesktop(HWND hwnd) { return hwnd && hwnd == Tree().desktop; }

RECT ScreenRect() { return RECT{0, 0, int16_t(Tree().width), int16_t(Tree().height)}; }

std::vector<HWND> ZOrder(HWND parent) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  std::vector<HWND> out;
  if (!parent || IsDesktop(parent)) {
    for (HWND h : Tree().top)
      if (Live(h)) out.push_back(h);
    return out;
  }
  auto p = FindWindowRecord(parent);
  if (!p) return out;
  for (HWND h : p->children)
    if (Live(h)) out.push_back(h);
  return out;
}

void OnWindowAdded(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->parent || IsDesktop(hwnd)) return;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  Tree().top.insert(Tree().top.begin(), hwnd);
  PlaceInZOrder(hwnd, HWND_TOP);
}

void OnWindowRemoved(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto& top = Tree().top;
  top.erase(std::remove(top.begin(), top.end(), hwnd), top.end());
}

void PlaceInZOrder(HWND hwnd, HWND insert_after) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  std::vector<HWND>* list = &Tree().top;
  if (w->parent) {
    auto p = FindWindowRecord(w->parent);
    if (!p) return;
    list = &p->children;
  }
  list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
  size_t at = 0;
  if (insert_after == HWND_BOTTOM) {
    at = list->size();
  } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
    auto it = std::find(list->begin(), list->end(), insert_after);
    at = it == list->end() ? 0 : size_t(it - list->begin()) + 1;
  }
  list->insert(list->begin() + long(at), hwnd);
  if (w->parent) return;
  // Owned windows stay above their owners: move each owned window just above
  // its owner when it has fallen below it.
  for (int round = 0; round < 64; ++round) {
    bool moved = false;
    for (size_t i = 0; i < list->size() && !moved; ++i) {
      auto o = FindWindowRecord((*list)[i]);
      if (!o || !o->owner) continue;
      auto owner_at = std::find(list->begin(), list->end(), o->owner);
      if (owner_at == list->end() || size_t(owner_at - list->begin()) > i) continue;
      HWND owned = (*list)[i];
      list->erase(list->begin() + long(i));
      owner_at = std::find(list->begin(), list->end(), o->owner);
      list->insert(owner_at, owned);
      moved = true;
    }
    if (!moved) break;
  }
}

RECT WindowScreenRect(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  RECT r = w->rect;
  if (w->parent) {
    RECT pc = ClientScreenRect(w->parent);
    r = RectOffset(r, pc.left, pc.top);
  }
  return r;
}

RECT ClientScreenRect(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  RECT wr = WindowScreenRect(hwnd);
  return RectOffset(w->screen.client, wr.left, wr.top);
}

HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64; ++depth) {
    auto w = FindWindowRecord(hwnd);
    if (!w) return 0;
    if (!w->parent) return hwnd;
    hwnd = w->parent;
  }
  return 0;
}

bool ShownOnScreen(HWND hwnd) { return hwnd && IsWindowVisible(hwnd); }

}  // namespace win16::core

using namespace win16::core;

HWND GetDesktopWindow() { return DesktopWindow(); }

HWND GetWindow(HWND hwnd, UINT cmd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) {
    auto kids = ZOrder(IsDesktop(hwnd) ? 0 : hwnd);
    return kids.empty() ? 0 : kids.front();
  }
  auto sibs = ZOrder(w->parent);
  auto it = std::find(sibs.begin(), sibs.end(), hwnd);
  if (it == sibs.end()) return 0;
  switch (cmd) {
    case GW_HWNDFIRST:
      return sibs.front();
    case GW_HWNDLAST:
      return sibs.back();
    case GW_HWNDNEXT:
      return it + 1 == sibs.end() ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return it == sibs.begin() ? 0 : *(it - 1);
  }
  return 0;
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!parent || parent == hwnd) return FALSE;
  auto w = FindWindowRecord(hwnd);
  return w && w->parent && IsSelfOrDescendant(w->parent, parent) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  size_t n = std::min(w->cls->name.size(), size_t(size) - 1);
  memcpy(buffer, w->cls->name.data(), n);
  buffer[n] = 0;
  return int(n);
}

WORD GetClassWord(HWND hwnd, int index) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCW_HBRBACKGROUND:
      return w->cls->wc.hbrBackground;
    case GCW_HCURSOR:
      return w->cls->wc.hCursor;
    case GCW_HICON:
      return w->cls->wc.hIcon;
    case GCW_STYLE:
      return w->cls->wc.style;
  }
  return 0;
}

LONG GetClassLong(HWND hwnd, int index) { return LONG(GetClassWord(hwnd, index)); }

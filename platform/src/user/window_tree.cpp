// The window tree's order and co-ordinates. Siblings are kept topmost
// first (window_table.cpp): a new child goes to the bottom, so creation
// order is the order a dialog walks, a new top-level window to the top. The desktop window covers
// the screen; top-level windows are placed in its co-ordinates, which are
// the screen's.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/core.h"
#include "user/screen_internal.h"
#include "windows.h"

namespace win16::user {

namespace {

struct TreeState {
  // 0 until DesktopWindow first makes the window in a session.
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

// Takes a size such as "1024x768". One that cannot be read or is out of range, such as "100x100",
// gives 800 by 600. Both branches set the size because the state outlives a session. The upper
// limit also keeps it within the int16_t casts below.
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
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  // A handle from an earlier session must not be taken for this session's desktop.
  Tree().desktop = 0;
  ReadScreenSize();
}
void OnSessionEnd() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Tree().desktop = 0;
}
// Initializing this constant registers the hooks; its value is not otherwise needed.
const bool kTreeHooks = (core::AddSessionHooks(&OnSessionStart, &OnSessionEnd), true);

bool Live(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && !w->destroying;
}

}  // namespace

// Makes the desktop on first use and returns the same handle while its record exists. The lock is
// held throughout, so two threads cannot each make one.
HWND DesktopWindow() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  TreeState& t = Tree();
  if (t.desktop && FindWindowRecord(t.desktop)) return t.desktop;
  auto cls = std::make_shared<WindowClass>();
  cls->name = "#32769";
  cls->wc.lpfnWndProc = &DesktopProc;
  cls->wc.lpszClassName = "#32769";
  // The task stays 0, and SendMessage therefore runs the desktop's procedure directly in the
  // caller.
  auto w = std::make_shared<Window>();
  w->cls = cls;
  w->proc = &DesktopProc;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = RECT{0, 0, int16_t(t.width), int16_t(t.height)};
  w->client = w->rect;
  // AddWindow puts a window without a parent among the top-level ones, so it has to be taken off
  // that list again. The handle is stored before painting, so IsDesktop already knows it.
  t.desktop = AddWindow(w);
  Unlist(t.desktop);  // it is no top-level window among the others
  PaintDesktop(Region{ScreenRect()});
  return t.desktop;
}

bool IsDesktop(HWND hwnd) { return hwnd && hwnd == Tree().desktop; }

RECT ScreenRect() { return RECT{0, 0, int16_t(Tree().width), int16_t(Tree().height)}; }

// Returns a copy without the windows being destroyed, so callers may change the tree while they
// walk it. 0 and the desktop both stand for the top-level windows.
std::vector<HWND> ZOrder(HWND parent) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::vector<HWND> out;
  if (!parent || IsDesktop(parent)) {
    return TopLevelWindows();
  }
  auto p = FindWindowRecord(parent);
  if (!p) return out;
  for (HWND h : p->children)
    if (Live(h)) out.push_back(h);
  return out;
}

void PlaceInZOrder(HWND hwnd, HWND insert_after) { Restack(hwnd, insert_after); }

// Works up the tree in turn with ClientScreenRect, as a child's rectangle counts from its parent's
// client area. With a parent at (100,50) whose client starts at (4,20), a child placed at (10,10)
// is at (114,80) on the screen.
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
  return RectOffset(w->client, wr.left, wr.top);
}

// Follows parents, not owners, so an owned pop-up is its own top level. The climb stops after 64
// levels and then gives 0.
HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64; ++depth) {
    auto w = FindWindowRecord(hwnd);
    if (!w) return 0;
    if (!w->parent) return hwnd;
    hwnd = w->parent;
  }
  return 0;
}

bool ShownOnScreen(HWND hwnd) {
  if (!hwnd || !IsWindowVisible(hwnd)) return false;
  // The children of a minimized window are not on the screen: its icon is.
  auto w = FindWindowRecord(hwnd);
  // Only ancestors are tested for WS_MINIMIZE: a minimized window itself still counts as shown.
  for (int depth = 0; w && w->parent && depth < 64; ++depth) {
    w = FindWindowRecord(w->parent);
    if (w && (w->style & WS_MINIMIZE)) return false;
  }
  return true;
}

}  // namespace win16::user

using namespace win16::user;

HWND GetDesktopWindow() { return DesktopWindow(); }

HWND GetWindow(HWND hwnd, UINT cmd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // Owner and first child need no place among the siblings, so they are answered before that
  // search.
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_CHILD) {
    auto kids = ZOrder(IsDesktop(hwnd) ? 0 : hwnd);
    return kids.empty() ? 0 : kids.front();
  }
  auto sibs = ZOrder(w->parent);
  auto it = std::find(sibs.begin(), sibs.end(), hwnd);
  // A window being destroyed is missing from its siblings' list, and the desktop is on no list, so
  // both end here. Past this point the list has at least one entry.
  if (it == sibs.end()) return 0;
  switch (cmd) {
    case GW_HWNDFIRST:
      return sibs.front();
    case GW_HWNDLAST:
      return sibs.back();
    case GW_HWNDNEXT:
      // The list runs from the top down, so the next window is the one below; the last one has
      // none.
      return it + 1 == sibs.end() ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return it == sibs.begin() ? 0 : *(it - 1);
  }
  return 0;
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : DesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

BOOL IsChild(HWND parent, HWND hwnd) {
  // A window is not its own child, and the search below starts at hwnd's parent for the same
  // reason. An owned pop-up has no parent and is not a child of its owner.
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
  // One byte is kept for the ending zero: "Button" with size 4 gives "But" and returns 3.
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

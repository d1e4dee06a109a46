// The menu's modal loop. It runs in the task of the window whose menu it
// is, inside DefWindowProc's WM_SYSCOMMAND (SC_MOUSEMENU from a click on the
// bar, SC_KEYMENU from Alt, F10 or Alt with a letter) or TrackPopupMenu. It
// holds the mouse capture for the owner, so every mouse message comes to it;
// it takes the keys itself; everything else (paints, timers, notices, other
// windows' messages) is dispatched as usual. Pop-ups are windows of their
// own ("#32768"), opened with WM_INITMENUPOPUP first and shown to the modal
// hook, so tests drive them through the input path like a person. A chosen
// command is posted as WM_COMMAND (WM_SYSCOMMAND from the system menu) when
// the loop has ended; a grayed or disabled item chooses nothing.
#include <cctype>
#include <cstring>

#include "user/screen_internal.h"
#include "windows.h"

namespace win16 {
bool CallModalHook(const ModalWindow& window, int* answer);
}

namespace win16::user {

namespace {

constexpr UINT kMsgfMenu = 2;

// One open pop-up. Levels are stacked from the outermost at index 0 to the deepest at the back;
// hilite is an item index, or -1 for none.
struct Level {
  HMENU menu = 0;
  HWND wnd = 0;
  int hilite = -1;
};

// The state of one running loop. It lives on RunMenuLoop's stack, and the painting and query
// functions reach it through Current().
struct Loop {
  HWND owner = 0;
  HMENU bar = 0;  // the menu bar, 0 for a pop-up alone
  // When set, bar holds the window's system menu rather than a menu bar, so the bar's own hit
  // tests and moves are skipped.
  bool system = false;
  int bar_hilite = -1;
  std::vector<Level> levels;
  // Handlers only raise this flag; RunMenuLoop does the closing and cleaning up once it sees it.
  bool done = false;
  UINT command = 0;
  bool system_command = false;
};

// Null while no loop runs. One pointer serves all windows, so only one menu loop can run at a
// time.
Loop*& Current() {
  static Loop* current = nullptr;
  return current;
}

// Separators can't be highlighted from the mouse or the arrow keys, but grayed items can: they are
// selectable without being enabled.
bool Selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }
bool Enabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Loop* loop = Current();
      if (hdc && loop) {
        // The window is matched to its level to find the menu and highlight. A window not yet in
        // the list paints nothing.
        for (Level& l : loop->levels) {
          if (l.wnd != hwnd) continue;
          auto m = FindMenu(l.menu);
          RECT c;
          GetClientRect(hwnd, &c);
          if (m) DrawPopupItems(hdc, *m, l.hilite, c.right);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Erasing is reported as done because DrawPopupItems fills the background itself, which
      // avoids a flash.
      return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterPopupClass() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = &PopupProc;
  wc.lpszClassName = "#32768";
  RegisterClass(&wc);  // once a session; again is refused harmlessly
}

RECT BarItemScreen(const Loop& loop, int index) {
  // The rectangle stays all zero when MenuBarItemRect finds no such item.
  RECT r{0, 0, 0, 0};
  MenuBarItemRect(loop.owner, index, &r);
  return r;
}

int BarItemAt(const Loop& loop, POINT pt) {
  auto m = FindMenu(loop.bar);
  if (!m || loop.system) return -1;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (RectContains(BarItemScreen(loop, int(i)), pt)) return int(i);
  return -1;
}

// Item rectangles are relative to the pop-up's client area, so the screen point is converted
// first. With the client at (100, 50), the point (110, 75) becomes (10, 25) and hits the second of
// two 18-pixel items. Separators give -1.
int PopupItemAt(const Level& level, POINT pt) {
  auto m = FindMenu(level.menu);
  if (!m) return -1;
  RECT c = ClientScreenRect(level.wnd);
  POINT p{int16_t(pt.x - c.left), int16_t(pt.y - c.top)};
  for (size_t i = 0; i < m->items.size(); ++i)
    if (RectContains(m->items[i].rect, p) && Selectable(m->items[i])) return int(i);
  return -1;
}

// UpdateWindow paints at once, so the highlight doesn't wait for the loop to fetch a paint
// message.
void Repaint(HWND wnd) {
  InvalidateRect(wnd, nullptr, FALSE);
  UpdateWindow(wnd);
}

// Tells the owner what is highlighted. An index outside the menu reports no item, with flags 0.
void Select(Loop& loop, HMENU menu, int index) {
  auto m = FindMenu(menu);
  if (!m || index < 0 || size_t(index) >= m->items.size()) {
    SendMessage(loop.owner, WM_MENUSELECT, 0, MAKELPARAM(0, menu));
    return;
  }
  const MenuItem& item = m->items[size_t(index)];
  UINT flags = (item.flags & 0xFF) | MF_HILITE | (loop.system ? MF_SYSMENU : 0);
  // An item that opens a pop-up is identified by the pop-up's handle, other items by their command
  // id.
  WPARAM id = (item.flags & MF_POPUP) ? WPARAM(item.popup) : WPARAM(item.id);
  SendMessage(loop.owner, WM_MENUSELECT, id, MAKELPARAM(flags, menu));
}

// Closes the deepest level first until from levels are left: 0 closes all of them, 1 keeps the
// outermost.
void CloseLevels(Loop& loop, size_t from) {
  while (loop.levels.size() > from) {
    HWND wnd = loop.levels.back().wnd;
    // The level leaves the list before its window is destroyed, so messages sent during the
    // destruction don't find it there.
    loop.levels.pop_back();
    if (IsWindow(wnd)) DestroyWindow(wnd);
  }
}

void SetHilite(Loop& loop, size_t level, int index) {
  // An unchanged highlight causes neither a repaint nor another WM_MENUSELECT.
  if (level >= loop.levels.size() || loop.levels[level].hilite == index) return;
  loop.levels[level].hilite = index;
  Repaint(loop.levels[level].wnd);
  Select(loop, loop.levels[level].menu, index);
}

int FirstSelectable(HMENU menu) {
  auto m = FindMenu(menu);
  if (!m) return -1;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (Selectable(m->items[i])) return int(i);
  return -1;
}

void OpenPopup(Loop& loop, HMENU menu, POINT at, int hilite, const std::string& title, WORD index_in_parent) {
  auto m = FindMenu(menu);
  if (!m) return;
  // Sent before the layout, so the owner can still add, gray or check items and the window is
  // sized for the result.
  SendMessage(loop.owner, WM_INITMENUPOPUP, WPARAM(menu),
              MAKELPARAM(index_in_parent, (loop.system || m->system) ? 1 : 0));
  // The owner's handler may have ended the loop or destroyed the owner.
  if (loop.done || !IsWindow(loop.owner)) return;
  SIZE size = LayOutPopup(*m);
  // Two pixels are added for the one-pixel border on each side, and an empty menu still gets a
  // small window.
  int w = size.cx + 2, h = std::max<int>(size.cy, 2) + 2;
  RECT screen = ScreenRect();
  // The pop-up is shifted to stay on the screen: on a 640-pixel screen, one 100 wide asked for at
  // 600 opens at 540. If it is wider than the screen, its left edge wins.
  int x = std::max(0, std::min<int>(at.x, screen.right - w));
  int y = std::max(0, std::min<int>(at.y, screen.bottom - h));
  RegisterPopupClass();
  HWND wnd = CreateWindowEx(0, "#32768", "", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, x, y, w, h, loop.owner, 0, 0,
                            nullptr);
  if (!wnd) return;
  // The level must be listed before the window is shown, or PopupProc would find nothing to draw
  // at the UpdateWindow below.
  loop.levels.push_back(Level{menu, wnd, hilite});
  SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(wnd);
  if (hilite >= 0) Select(loop, menu, hilite);
  ModalWindow window{title.c_str(), "", 0, wnd, kModalMenu};
  int ignored = 0;
  CallModalHook(window, &ignored);
}

// Drops the mnemonic marks and the accelerator text: "&Save\tCtrl+S" gives "Save", and "A&&B"
// gives "A&B".
std::string PlainText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    if (text[i] == '\t') break;
    out += text[i];
  }
  return out;
}

void OpenBarItem(Loop& loop, int index, bool select_first) {
  auto bar = FindMenu(loop.bar);
  if (!bar || index < 0 || size_t(index) >= bar->items.size()) return;
  // Any pop-up of the previous bar item closes before the new one is highlighted.
  CloseLevels(loop, 0);
  loop.bar_hilite = index;
  // The redraw can pick up bar_hilite through MenuBarHilite, so the field is set first.
  DrawMenuBar(loop.owner);
  // A copy, because Select sends a message and the owner may change the menu's items meanwhile.
  const MenuItem item = bar->items[size_t(index)];
  Select(loop, loop.bar, index);
  // A plain command or a grayed item is only highlighted here.
  if (!(item.flags & MF_POPUP) || !Enabled(item)) return;
  RECT r = BarItemScreen(loop, index);
  OpenPopup(loop, item.popup, POINT{r.left, r.bottom}, select_first ? FirstSelectable(item.popup) : -1,
            PlainText(item.text), WORD(index));
}

// Chooses an item of a menu: a command ends the loop, a pop-up opens
// beside it; grayed and disabled items choose nothing.
void Choose(Loop& loop, size_t level, int index, bool from_mouse) {
  // A level past the open ones stands for the bar; callers pass 1000 or more for it.
  HMENU menu = level < loop.levels.size() ? loop.levels[level].menu : loop.bar;
  auto m = FindMenu(menu);
  if (!m || index < 0 || size_t(index) >= m->items.size()) return;
  const MenuItem item = m->items[size_t(index)];
  if (!Selectable(item)) return;
  if (!Enabled(item)) {
    // A mouse click on a grayed item closes the menu without a command, while the keyboard leaves
    // it open.
    if (from_mouse) loop.done = true;
    return;
  }
  if (item.flags & MF_POPUP) {
    if (level >= loop.levels.size()) {
      OpenBarItem(loop, index, true);
      return;
    }
    CloseLevels(loop, level + 1);
    RECT wr = WindowScreenRect(loop.levels[level].wnd);
    RECT cs = ClientScreenRect(loop.levels[level].wnd);
    // The new pop-up overlaps its parent's right edge by two pixels, with its top level with the
    // item.
    OpenPopup(loop, item.popup, POINT{int16_t(wr.right - 2), int16_t(cs.top + item.rect.top)},
              FirstSelectable(item.popup), PlainText(item.text), WORD(index));
    return;
  }
  // The command is only noted here. RunMenuLoop posts it after the pop-ups are closed.
  loop.command = item.id;
  // A system menu that is a pop-up of a menu bar (a maximized document
  // window's, in its frame's bar) gives the bar's owner a WM_COMMAND.
  loop.system_command = m->system && (loop.system || !loop.bar);
  loop.done = true;
}

int MnemonicIndex(HMENU menu, char key) {
  auto m = FindMenu(menu);
  if (!m) return -1;
  key = char(tolower((unsigned char)key));
  for (size_t i = 0; i < m->items.size(); ++i) {
    const std::string& t = m->items[i].text;
    // A doubled "&&" is a literal character and is skipped: in "R&&D &Plan" the mnemonic is p. The
    // first item that matches wins.
    size_t amp = t.find('&');
    while (amp != std::string::npos && amp + 1 < t.size() && t[amp + 1] == '&') amp = t.find('&', amp + 2);
    if (amp != std::string::npos && amp + 1 < t.size() && tolower((unsigned char)t[amp + 1]) == key) return int(i);
  }
  return -1;
}

void Mnemonic(Loop& loop, char key) {
  // Only the deepest open pop-up is searched; the bar is searched when none is open.
  if (!loop.levels.empty()) {
    size_t level = loop.levels.size() - 1;
    int i = MnemonicIndex(loop.levels[level].menu, key);
    if (i < 0) {
      MessageBeep(0);
      return;
    }
    SetHilite(loop, level, i);
    Choose(loop, level, i, false);
    return;
  }
  int i = MnemonicIndex(loop.bar, key);
  if (i < 0) {
    MessageBeep(0);
    return;
  }
  // Set even if the item then turns out to be grayed; RunMenuLoop reads a negative value as no
  // match.
  loop.bar_hilite = i;
  Choose(loop, loop.levels.size() + 1000, i, false);  // the bar's own item
}

void MoveInLevel(Loop& loop, int step) {
  Level& l = loop.levels.back();
  auto m = FindMenu(l.menu);
  if (!m || m->items.empty()) return;
  int n = int(m->items.size());
  int i = l.hilite;
  for (int tries = 0; tries < n; ++tries) {
    // Steps wrap round at both ends. With nothing highlighted and five items, down gives (-1 + 1 +
    // 5) % 5 = 0 and up gives (0 - 1 + 5) % 5 = 4. Separators are passed over, and the count of
    // tries stops a menu made only of them from looping for ever.
    i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
    if (Selectable(m->items[size_t(i)])) break;
  }
  SetHilite(loop, loop.levels.size() - 1, i);
}

void MoveOnBar(Loop& loop, int step) {
  auto bar = FindMenu(loop.bar);
  if (!bar || bar->items.empty() || loop.system) return;
  int n = int(bar->items.size());
  int i = ((loop.bar_hilite < 0 ? 0 : loop.bar_hilite) + step + n) % n;
  // With a pop-up open, the neighbour's pop-up opens in its place; otherwise only the highlight
  // moves.
  bool reopen = !loop.levels.empty();
  if (reopen)
    OpenBarItem(loop, i, true);
  else {
    loop.bar_hilite = i;
    DrawMenuBar(loop.owner);
    Select(loop, loop.bar, i);
  }
}

void HandleKey(Loop& loop, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
  BYTE vk = BYTE(msg.wParam);
  // True when there is a real menu bar to fall back to once the pop-ups are closed.
  bool bar_only = loop.bar && !loop.system;
  switch (vk) {
    case VK_ESCAPE:
      // Escape closes one level at a time. From the bar's last pop-up it goes back to the bar, but
      // a system menu or a tracked pop-up ends with its first level.
      if (!loop.levels.empty() && (bar_only || loop.levels.size() > 1))
        CloseLevels(loop, loop.levels.size() - 1);
      else
        loop.done = true;
      return;
    case VK_MENU:
    case VK_F10:
      loop.done = true;
      return;
    case VK_LEFT:
      if (loop.levels.size() > 1)
        CloseLevels(loop, loop.levels.size() - 1);
      else
        MoveOnBar(loop, -1);
      return;
    case VK_RIGHT: {
      if (!loop.levels.empty()) {
        Level& l = loop.levels.back();
        auto m = FindMenu(l.menu);
        // Right opens the highlighted item's pop-up if it has one; otherwise it moves along the
        // bar.
        if (m && l.hilite >= 0 && (m->items[size_t(l.hilite)].flags & MF_POPUP)) {
          Choose(loop, loop.levels.size() - 1, l.hilite, false);
          return;
        }
      }
      MoveOnBar(loop, 1);
      return;
    }
    case VK_UP:
    case VK_DOWN:
      if (!loop.levels.empty())
        MoveInLevel(loop, vk == VK_DOWN ? 1 : -1);
      else if (bar_only && loop.bar_hilite >= 0)
        OpenBarItem(loop, loop.bar_hilite, true);
      return;
    case VK_RETURN:
      if (!loop.levels.empty()) {
        Level& l = loop.levels.back();
        if (l.hilite >= 0) Choose(loop, loop.levels.size() - 1, l.hilite, false);
      } else if (bar_only && loop.bar_hilite >= 0) {
        // 1000 lies beyond any open level, so Choose looks in the bar.
        Choose(loop, 1000, loop.bar_hilite, false);
      }
      return;
  }
  // The virtual key codes of letters and digits equal their ASCII codes, so the key serves as the
  // character.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) Mnemonic(loop, char(vk));
}

void HandleMouse(Loop& loop, UINT message, POINT pt) {
  bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
              message == WM_RBUTTONDBLCLK;
  bool up = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
  // The deepest pop-up is tried first because it overlaps its parent. The decrement inside the
  // test lets the unsigned index stop after 0.
  for (size_t k = loop.levels.size(); k-- > 0;) {
    if (!RectContains(WindowScreenRect(loop.levels[k].wnd), pt)) continue;
    int index = PopupItemAt(loop.levels[k], pt);
    if (index != loop.levels[k].hilite) {
      // Moving to another item closes the pop-ups opened from the old one.
      CloseLevels(loop, k + 1);
      SetHilite(loop, k, index);
    }
    // Choosing happens on release, so a press on the bar can be dragged to an item and let go
    // there.
    if (up && index >= 0) Choose(loop, k, index, true);
    return;
  }
  int b = BarItemAt(loop, pt);
  if (b >= 0) {
    if (down) {
      // Pressing the bar item whose pop-up is open closes the menu.
      if (b == loop.bar_hilite && !loop.levels.empty())
        loop.done = true;
      else
        OpenBarItem(loop, b, false);
    } else if (up) {
      auto bar = FindMenu(loop.bar);
      // A bar item without a pop-up is a command, and it too is chosen on release.
      if (bar && b == loop.bar_hilite && !(bar->items[size_t(b)].flags & MF_POPUP)) Choose(loop, 1000, b, true);
    } else if (b != loop.bar_hilite && (!loop.levels.empty() || KeyDown(VK_LBUTTON))) {
      // Sliding along the bar opens the item under the pointer only while a pop-up is open or the
      // left button is held.
      OpenBarItem(loop, b, false);
    }
    return;
  }
  // A press outside the menu ends the loop. It has already been taken from the queue, so the
  // window under it doesn't get it.
  if (down) loop.done = true;
}

bool IsMouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONDBLCLK);
}

bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Unlike the state alone, the window's styles count too: a restored window without WS_THICKFRAME
// can be moved but has Size grayed.
void PrepareSystemMenu(HWND owner, HMENU sys) {
  DWORD style = DWORD(GetWindowLong(owner, GWL_STYLE));
  bool iconic = style & WS_MINIMIZE, zoomed = style & WS_MAXIMIZE;
  EnableMenuItem(sys, SC_RESTORE, (iconic || zoomed) ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(sys, SC_MOVE, zoomed ? MF_GRAYED : MF_ENABLED);
  EnableMenuItem(sys, SC_SIZE, (style & WS_THICKFRAME) && !iconic && !zoomed ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(sys, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(sys, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed ? MF_ENABLED : MF_GRAYED);
}

}  // namespace

int MenuBarHilite(HWND hwnd) {
  Loop* loop = Current();
  // In a system menu's loop the bar itself has no highlighted item, so the answer is -1.
  return loop && loop->owner == hwnd && !loop->system ? loop->bar_hilite : -1;
}

bool MenuBarItemRect(HWND hwnd, int index, RECT* screen) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !HasMenuBar(*w)) return false;
  auto m = FindMenu(w->screen.menu);
  if (!m || index < 0 || size_t(index) >= m->items.size()) return false;
  RECT bar = MenuBarRect(*w);
  // The bar is laid out again for the window's present width, since the item rectangles are stored
  // in the menu and depend on it.
  LayOutMenuBar(*m, bar.right - bar.left);
  RECT wr = WindowScreenRect(hwnd);
  *screen = RectOffset(m->items[size_t(index)].rect, wr.left + bar.left, wr.top + bar.top);
  return true;
}

// Answers only for a menu that is open in the running loop, as the position comes from its pop-up
// window.
bool OpenPopupItemRect(HMENU menu, int index, RECT* screen) {
  Loop* loop = Current();
  if (!loop) return false;
  for (const Level& l : loop->levels) {
    if (l.menu != menu) continue;
    auto m = FindMenu(menu);
    if (!m || index < 0 || size_t(index) >= m->items.size()) return false;
    RECT c = ClientScreenRect(l.wnd);
    *screen = RectOffset(m->items[size_t(index)].rect, c.left, c.top);
    return true;
  }
  return false;
}

HMENU MenuOfPopup(HWND popup) {
  Loop* loop = Current();
  if (!loop) return 0;
  for (const Level& l : loop->levels)
    if (l.wnd == popup) return l.menu;
  return 0;
}

void OnMenuOwnerGone(HWND hwnd) {
  Loop* loop = Current();
  // Only the flag is set; the loop closes its pop-ups itself on the way out.
  if (loop && loop->owner == hwnd) loop->done = true;
}

// Runs one menu to its end and returns the chosen command, or 0. A popup is tracked alone;
// otherwise open_index -2 opens bar as a system menu, keyboard starts on the bar with or without a
// mnemonic, and the remaining case is a click at the point given.
UINT RunMenuLoop(HWND owner, HMENU bar, HMENU popup, POINT at, int open_index, bool keyboard, char mnemonic) {
  // A second loop can't start while one is running.
  if (Current() || !IsWindow(owner)) return 0;
  Loop loop;
  loop.owner = owner;
  loop.system = open_index == -2;
  loop.bar = popup ? 0 : bar;
  // This points into the present stack frame, so it must be cleared before the function returns.
  Current() = &loop;
  HWND old_capture = SetCapture(owner);
  SendMessage(owner, WM_INITMENU, WPARAM(popup ? popup : bar), 0);
  if (popup) {
    OpenPopup(loop, popup, at, keyboard ? FirstSelectable(popup) : -1, "", 0);
  } else if (loop.system) {
    // The items are grayed to suit the window's state before the pop-up is measured and drawn.
    PrepareSystemMenu(owner, bar);
    auto w = FindWindowRecord(owner);
    RECT wr = WindowScreenRect(owner);
    RECT box = w ? SysMenuBoxRect(*w) : RECT{0, 0, 0, 0};
    OpenPopup(loop, bar, POINT{int16_t(wr.left + box.left), int16_t(wr.top + box.bottom)},
              keyboard ? FirstSelectable(bar) : -1, "", 0);
  } else if (keyboard) {
    if (mnemonic) {
      Mnemonic(loop, mnemonic);
      // No bar item has this letter, so the loop ends before it fetches a message.
      if (loop.bar_hilite < 0) loop.done = true;
    } else {
      loop.bar_hilite = 0;
      DrawMenuBar(owner);
      Select(loop, bar, 0);
    }
  } else {
    int b = BarItemAt(loop, at);
    if (b >= 0)
      OpenBarItem(loop, b, false);
    else
      loop.done = true;
  }
  while (!loop.done && IsWindow(owner)) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      SendMessage(owner, WM_ENTERIDLE, kMsgfMenu, LPARAM(loop.levels.empty() ? 0 : loop.levels.back().wnd));
      // The owner's WM_ENTERIDLE handler may have ended the loop, and waiting then could block
      // with nothing left to do.
      if (!loop.done) WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit message is put back for the task's own message loop. The cast keeps the sign of
      // the exit code: 0xFFFF becomes -1.
      PostQuitMessage(int(int16_t(msg.wParam)));
      break;
    }
    if (IsMouse(msg.message)) {
      POINT pt{int16_t(LOWORD(msg.lParam)), int16_t(HIWORD(msg.lParam))};
      if (msg.message < WM_MOUSEFIRST) {
        // A frame message: the point is on the screen already.
      } else {
        // Client-area mouse messages carry a point relative to their window, while HandleMouse
        // works in screen co-ordinates.
        ClientToScreen(msg.hwnd, &pt);
      }
      HandleMouse(loop, msg.message, pt);
    } else if (IsKey(msg.message)) {
      HandleKey(loop, msg);
    } else {
      DispatchMessage(&msg);
    }
  }
  CloseLevels(loop, 0);
  loop.bar_hilite = -1;
  // Cleared before the redraw below, so MenuBarHilite answers -1 and the bar is drawn without a
  // highlight.
  Current() = nullptr;
  if (IsWindow(owner)) {
    DrawMenuBar(owner);
    // The capture is given back only if the owner still has it; otherwise another window has taken
    // it since.
    if (GetCapture() == owner) {
      ReleaseCapture();
      if (old_capture && IsWindow(old_capture)) SetCapture(old_capture);
    }
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    // Posted rather than sent, so the command is handled after this loop and its callers have
    // returned.
    if (loop.command) PostMessage(owner, loop.system_command ? WM_SYSCOMMAND : WM_COMMAND, WPARAM(loop.command), 0);
  }
  return loop.command;
}

}  // namespace win16::user

using namespace win16::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  auto m = FindMenu(menu);
  if (!m || !IsWindow(owner)) return FALSE;
  // The width is needed here only for the alignment: at x 300, a menu 120 wide starts at 240 when
  // centred and at 180 when right-aligned. OpenPopup measures it again after the owner has had
  // WM_INITMENUPOPUP.
  SIZE size = LayOutPopup(*m);
  if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  if (flags & TPM_RIGHTALIGN) x -= size.cx;
  RunMenuLoop(owner, 0, menu, POINT{int16_t(x), int16_t(y)}, 0, false, 0);
  return TRUE;
}

// ShowWindow and window placement: normal, minimized (an icon along the
// bottom of the screen) and maximized (the frame just outside the screen),
// the normal place kept while minimized or maximized, the 22-byte
// WINDOWPLACEMENT record, and the place a new window gets.
#include <algorithm>

#include "user/screen_internal.h"
#include "win/mdi.h"

namespace win16::user {

namespace {

constexpr int kIcon = 32;
constexpr int kIconSpacing = 64;

// Coordinates are narrowed to the 16-bit fields of RECT, so a value outside -32768 to 32767 does
// not survive.
RECT Make(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// Parent's client size (the screen's for a top-level window).
SIZE ParentSize(const Window& w) {
  if (!w.parent) {
    RECT s = ScreenRect();
    return SIZE{s.right, s.bottom};
  }
  auto p = FindWindowRecord(w.parent);
  // A parent without a record gives a zero size; IconSlot then settles on its first slot instead
  // of searching on.
  if (!p) return SIZE{0, 0};
  return SIZE{int16_t(p->client.right - p->client.left),
              int16_t(p->client.bottom - p->client.top)};
}

// The first free icon slot along the bottom, left to right.
POINT IconSlot(const Window& w) {
  // A negative x means that no icon place was set; zero or more is used as it is, without looking
  // at the other icons.
  if (w.screen.min_pos.x >= 0) return w.screen.min_pos;
  SIZE area = ParentSize(w);
  std::vector<int> taken;
  for (HWND h : ZOrder(w.parent)) {
    auto o = FindWindowRecord(h);
    // The window itself is left out, since ShowWindow sets its WS_MINIMIZE before asking for a
    // slot.
    if (o && o.get() != &w && (o->style & WS_MINIMIZE)) taken.push_back(o->rect.left);
  }
  for (int slot = 0;; ++slot) {
    int x = slot * kIconSpacing + (kIconSpacing - kIcon) / 2;
    // Slots start at x = 16, 80, 144 and so on, and count as taken only when a minimized sibling's
    // left edge is exactly there. The width test ends the search: in an area 640 wide, slot 9 (x =
    // 592, and 592 + 64 > 640) is returned even when taken, so icons overlap there once the row is
    // full. With a height of 480, y is 480 - 64 + 16 = 432.
    if (std::find(taken.begin(), taken.end(), x) == taken.end() || x + kIconSpacing > area.cx)
      return POINT{int16_t(x), int16_t(area.cy - kIconSpacing + (kIconSpacing - kIcon) / 2)};
  }
}

RECT MaximizedRect(const Window& w) {
  SIZE area = ParentSize(w);
  RECT r = Make(0, 0, area.cx, area.cy);
  Window probe;
  // FrameWidth gives a minimized window no frame, so the state bits go before measuring.
  probe.style = w.style & ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
  probe.ex_style = w.ex_style;
  RECT client = r;
  // The frame, not the caption, lies outside the area; a document window of
  // an MDI client puts its caption outside too (the frame's shows its title).
  DWORD kept = (w.ex_style & WS_EX_MDICHILD) ? probe.style : probe.style & ~DWORD(WS_CAPTION);
  // In a 640 by 480 area a thick frame of 4 gives (-4, -4) to (644, 484); for an MDI document
  // window with a caption the top is -24.
  AdjustWindowRectEx(&client, kept, FALSE, probe.ex_style);
  return client;
}

// Must run before the style bits change. Going from minimized to maximized, or back, it does
// nothing, so the earlier normal place is kept.
void SaveNormal(Window& w) {
  if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    w.screen.normal = w.rect;
    w.screen.normal_set = true;
  }
}

RECT NormalRect(const Window& w) { return w.screen.normal_set ? w.screen.normal : w.rect; }

}  // namespace

void PrepareNewWindow(Window& w, int x, int y, int width, int height) {
  DesktopWindow();  // the desktop is there (and painted) before the first window
  bool top_level = !(w.style & WS_CHILD);
  // An overlapped window always has a caption, unless it asks for a dialog
  // frame alone; top-level windows never draw over each other.
  if (top_level && !(w.style & WS_POPUP)) {
    if ((w.style & WS_CAPTION) != WS_DLGFRAME) w.style |= WS_CAPTION;
    w.style |= WS_CLIPSIBLINGS;
  }
  if (top_level) w.style |= WS_CLIPSIBLINGS;
  RECT screen = ScreenRect();
  // A default x replaces y as well, and a default width replaces the height. On a 640 by 480
  // screen both defaults give (40, 30) to (520, 390).
  if (x == CW_USEDEFAULT || (top_level && x == int(int16_t(0x8000)))) {
    x = (screen.right / 16);
    y = (screen.bottom / 16);
  }
  if (width == CW_USEDEFAULT) {
    width = screen.right * 3 / 4;
    height = screen.bottom * 3 / 4;
  }
  w.rect = Make(x, y, x + std::max(0, width), y + std::max(0, height));
  // The normal place is recorded before the icon or maximized rectangle replaces w.rect, so that a
  // later restore has somewhere to go.
  w.screen.normal = w.rect;
  w.screen.normal_set = true;
  // When both state bits are set, minimized wins.
  if (w.style & WS_MINIMIZE) {
    w.style &= ~DWORD(WS_MAXIMIZE);
    POINT p = IconSlot(w);
    w.rect = Make(p.x, p.y, p.x + kIcon, p.y + kIcon);
  } else if (w.style & WS_MAXIMIZE) {
    w.rect = MaximizedRect(w);
  }
}

void FinishNewWindow(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) return;
  if (auto m = FindMenu(w->screen.menu)) m->owner = hwnd;
  const RECT& c = w->client;
  WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  // The window procedure may destroy the window while handling a message, so this is checked after
  // each send.
  if (!IsWindow(hwnd)) return;
  // The position sent is that of the client area's corner, not the frame's. Since c is a
  // reference, it reflects any change made during WM_SIZE.
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
  if (!IsWindow(hwnd) || !(w->style & WS_VISIBLE)) return;
  // A window created visible shows as ShowWindow(SW_SHOW) would show it.
  w->style &= ~DWORD(WS_VISIBLE);
  // The state bit is already set, so ShowWindow keeps the rectangle chosen by PrepareNewWindow and
  // leaves size_message false.
  int cmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW;
  ShowWindow(hwnd, cmd);
}

}  // namespace win16::user

using namespace win16::user;

// Returns whether the window was visible before, not whether the call succeeded. Each case picks a
// rectangle and style bits, and the common end announces and places the window; only SW_HIDE
// returns early.
BOOL ShowWindow(HWND hwnd, int cmd) {
  auto w = FindWindowRecord(hwnd);
  if (!w || w->destroying || IsDesktop(hwnd)) return FALSE;
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  UINT flags = SWP_NOZORDER;
  RECT r = w->rect;
  bool size_message = false;
  bool activate = true;
  switch (cmd) {
    case SW_HIDE:
      if (!was_visible) return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      PlaceWindow(hwnd, 0, nullptr, SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE, false);
      return was_visible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
      if (!(w->style & WS_MINIMIZE)) {
        SaveNormal(*w);
        // Read before the next line clears WS_MAXIMIZE; SW_RESTORE depends on it later.
        w->screen.restore_to_maximized = (w->style & WS_MAXIMIZE) != 0;
        w->style = (w->style | WS_MINIMIZE) & ~DWORD(WS_MAXIMIZE);
        POINT p = IconSlot(*w);
        r = Make(p.x, p.y, p.x + kIcon, p.y + kIcon);
        size_message = true;
      }
      activate = cmd == SW_SHOWMINIMIZED;
      break;
    }
    case SW_SHOWMAXIMIZED:
      if (!(w->style & WS_MAXIMIZE)) {
        SaveNormal(*w);
        w->style = (w->style | WS_MAXIMIZE) & ~DWORD(WS_MINIMIZE);
        r = MaximizedRect(*w);
        size_message = true;
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        // Maximized, then minimized, then SW_RESTORE gives maximized again; SW_SHOWNORMAL and
        // SW_SHOWNOACTIVATE go to the normal place instead.
        bool to_max = (w->style & WS_MINIMIZE) && w->screen.restore_to_maximized && cmd == SW_RESTORE;
        w->style &= ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
        if (to_max) {
          w->style |= WS_MAXIMIZE;
          r = MaximizedRect(*w);
        } else {
          r = NormalRect(*w);
        }
        size_message = true;
      }
      activate = cmd != SW_SHOWNOACTIVATE;
      break;
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_SHOW:
    default:
      break;
  }
  if (!was_visible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (!IsWindow(hwnd)) return was_visible;
  flags |= SWP_SHOWWINDOW;
  if (!activate || (w->style & WS_CHILD)) flags |= SWP_NOACTIVATE;
  // Only an activated top-level window drops SWP_NOZORDER, which lets HWND_TOP count; children
  // keep their place in the order.
  if (activate && !(w->style & WS_CHILD)) flags &= ~UINT(SWP_NOZORDER);
  PlaceWindow(hwnd, HWND_TOP, &r, flags, size_message);
  // SW_MINIMIZE does not activate, yet the window may have been active already.
  if (cmd == SW_MINIMIZE && GetActiveWindow() == hwnd) OnActiveWindowHidden(hwnd);
  return was_visible;
}

BOOL IsIconic(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL OpenIcon(HWND hwnd) {
  if (!IsIconic(hwnd)) return FALSE;
  // SW_SHOWNORMAL, unlike SW_RESTORE, ignores an earlier maximized state.
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

// Minimizes the window; nothing is destroyed.
void CloseWindow(HWND hwnd) {
  if (!IsIconic(hwnd)) ShowWindow(hwnd, SW_MINIMIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  auto w = FindWindowRecord(hwnd);
  if (!w || !placement) return FALSE;
  static_assert(sizeof(WINDOWPLACEMENT) == 22, "the 16-bit record is 22 bytes");
  WINDOWPLACEMENT p{};
  p.length = sizeof(WINDOWPLACEMENT);
  p.flags = w->screen.restore_to_maximized ? WPF_RESTORETOMAXIMIZED : 0;
  // Hidden is tested first, so a hidden icon reports SW_HIDE.
  if (!(w->style & WS_VISIBLE))
    p.showCmd = SW_HIDE;
  else if (w->style & WS_MINIMIZE)
    p.showCmd = SW_SHOWMINIMIZED;
  else if (w->style & WS_MAXIMIZE)
    p.showCmd = SW_SHOWMAXIMIZED;
  else
    p.showCmd = SW_SHOWNORMAL;
  p.ptMinPosition = (w->style & WS_MINIMIZE) ? POINT{w->rect.left, w->rect.top} : w->screen.min_pos;
  p.ptMaxPosition = w->screen.max_pos;
  p.rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? NormalRect(*w) : w->rect;
  *placement = p;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  auto w = FindWindowRecord(hwnd);
  // Callers must fill in length; any value but the record's own size is refused before anything
  // changes.
  if (!w || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  const WINDOWPLACEMENT& p = *placement;
  if (p.flags & WPF_SETMINPOSITION) w->screen.min_pos = p.ptMinPosition;
  w->screen.max_pos = p.ptMaxPosition;
  w->screen.restore_to_maximized = (p.flags & WPF_RESTORETOMAXIMIZED) != 0;
  w->screen.normal = p.rcNormalPosition;
  w->screen.normal_set = true;
  // A normal window moves before ShowWindow runs: if showCmd minimizes or maximizes it, SaveNormal
  // copies w.rect over the normal place just stored. In the other states the stored place waits
  // for a restore.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    const RECT& n = p.rcNormalPosition;
    PlaceWindow(hwnd, 0, &n, SWP_NOZORDER | SWP_NOACTIVATE, false);
  }
  ShowWindow(hwnd, p.showCmd);
  return TRUE;
}

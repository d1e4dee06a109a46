// The "MDICLIENT" window class: the window in a frame's client area whose
// children are the document windows. It is registered for every session
// as a global class with the application workspace's colour.
#include "core/subsystems.h"
#include <algorithm>

#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

namespace win16::user::mdi {

namespace {

// Messages may name no child (wParam 0), which stands for the active one; the result is still 0
// when no child is active.
HWND ChildOrActive(const Client& c, WPARAM wParam) { return wParam ? HWND(wParam) : c.active; }

// Without a CLIENTCREATESTRUCT the record is still made, with no window menu and child ids counted
// from 0.
LRESULT OnCreate(HWND hwnd, const CREATESTRUCT* cs) {
  const CLIENTCREATESTRUCT* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
  HMENU window_menu = ccs && IsMenu(ccs->hWindowMenu) ? ccs->hWindowMenu : 0;
  UINT first = ccs ? ccs->idFirstChild : 0;
  AddClient(hwnd, GetParent(hwnd), window_menu, first);
  return 0;
}

// Gives back the frame's menu as it was on entry. A nonzero refresh ignores the handles in lParam
// and only rebuilds the window list.
LRESULT SetMenus(HWND hwnd, WPARAM refresh, LPARAM lParam) {
  auto c = FindClient(hwnd);
  if (!c) return 0;
  HMENU old = GetMenu(c->frame);
  if (!refresh) {
    HMENU frame_menu = HMENU(LOWORD(lParam));
    HMENU window_menu = HMENU(HIWORD(lParam));
    // Both removals come before the swap, while the record still names the old window menu and the
    // frame still has its old menu.
    RemoveWindowList(*c);
    RemoveMaximizedItems(*c);
    if (frame_menu && IsMenu(frame_menu) && frame_menu != old) SetMenu(c->frame, frame_menu);
    c = FindClient(hwnd);
    if (!c) return LRESULT(old);
    // A new frame menu without a valid window menu clears the handle, which belonged to the menu
    // before; with neither given, the old one stays.
    if (window_menu && IsMenu(window_menu)) c->window_menu = window_menu;
    else if (frame_menu && frame_menu != old) c->window_menu = 0;
    if (c->maximized) AddMaximizedItems(hwnd);
  }
  RefreshWindowMenu(hwnd);
  return LRESULT(old);
}

LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_MDICREATE: {
      const MDICREATESTRUCT* cs = reinterpret_cast<const MDICREATESTRUCT*>(lParam);
      return cs ? LRESULT(CreateChild(hwnd, *cs)) : 0;
    }
    case WM_MDIDESTROY: {
      HWND child = HWND(wParam);
      auto c = FindClient(hwnd);
      if (!c || !IsChildOf(*c, child)) return 0;
      // Forget runs while the child is still a window, so that it can be told it is left and the
      // next one activated. Its procedure may destroy it meanwhile, hence the check.
      Forget(hwnd, child);
      if (IsWindow(child)) DestroyWindow(child);
      return 0;
    }
    case WM_MDIACTIVATE:
      Activate(hwnd, HWND(wParam));
      return 0;
    case WM_MDIGETACTIVE: {
      auto c = FindClient(hwnd);
      if (!c) return 0;
      Prune(*c);
      // The active child is in the low word and the maximized flag in the high one: child 0x0123
      // maximized gives 0x00010123.
      return LRESULT(DWORD(MAKELONG(c->active, c->maximized && c->maximized == c->active ? 1 : 0)));
    }
    case WM_MDINEXT: {
      auto c = FindClient(hwnd);
      if (!c) return 0;
      Prune(*c);
      HWND from = ChildOrActive(*c, wParam);
      std::vector<HWND> order = ChildrenInZOrder(*c);
      if (order.size() < 2 || !IsChildOf(*c, from)) return 0;
      if (lParam) {
        // The backmost child comes to the front, so A B C becomes C A B, then B C A.
        Activate(hwnd, order.back());
      } else {
        auto at = std::find(order.begin(), order.end(), from);
        // With A B C and A left, B is raised (B A C) and A sent to the back (B C A), so the next
        // step reaches C and not A again.
        HWND next = (at == order.end() || at + 1 == order.end()) ? order.front() : *(at + 1);
        Activate(hwnd, next);
        // The window left goes to the back, so repeating visits every one.
        if (IsWindow(from) && from != next)
          SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_MDIMAXIMIZE: {
      auto c = FindClient(hwnd);
      if (c && IsChildOf(*c, HWND(wParam))) ShowWindow(HWND(wParam), SW_SHOWMAXIMIZED);
      return 0;
    }
    case WM_MDIRESTORE: {
      auto c = FindClient(hwnd);
      if (c && IsChildOf(*c, HWND(wParam))) ShowWindow(HWND(wParam), SW_RESTORE);
      return 0;
    }
    case WM_MDICASCADE:
      Cascade(hwnd);
      return TRUE;
    case WM_MDITILE:
      Tile(hwnd, (wParam & MDITILE_HORIZONTAL) != 0);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIcons(hwnd);
      return 0;
    case WM_MDISETMENU:
      return SetMenus(hwnd, wParam, lParam);
    case WM_SIZE: {
      // OnClientSized measures the client area anew, to keep a maximized child covering it.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      OnClientSized(hwnd);
      return r;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc) PaintIconTitles(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS: {
      auto c = FindClient(hwnd);
      if (c) Prune(*c);
      // A minimized active child is passed over, and the focus stays with the client.
      if (c && c->active && !IsIconic(c->active)) SetFocus(c->active);
      return 0;
    }
    case WM_DESTROY: {
      // The items sit in menus that can outlive the client, so they go while the record exists;
      // WM_NCDESTROY drops it, after the children are destroyed.
      if (auto c = FindClient(hwnd)) {
        RemoveWindowList(*c);
        RemoveMaximizedItems(*c);
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      RemoveClient(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void SessionStart() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = &ClientProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A class brush may be a system colour index plus one, which keeps index 0 apart from no brush.
  wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "MDICLIENT";
  RegisterClass(&wc);
}

const core::Subsystem kMdiClient = [] {
  core::Subsystem part{"MDICLIENT", core::kRankUser + 1};
  part.session_start = &SessionStart;
  return part;
}();
// The value only serves to run JoinSession during static initialization; kMdiClient must stay
// above it to be built first.
const bool kJoined = (core::JoinSession(&kMdiClient), true);

}  // namespace

}  // namespace win16::user::mdi

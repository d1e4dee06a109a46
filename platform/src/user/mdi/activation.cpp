// Which child is active, the children made and destroyed, and the
// maximized state that passes from child to child. Each step looks the
// client's record up again after every message it sends, since the child's
// procedure may make or destroy windows (the client's included) meanwhile.
#include <algorithm>

#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

namespace win16::user::mdi {

namespace {

bool IsDefault(int v) { return v == CW_USEDEFAULT || v == int(int16_t(0x8000)); }

// The window rectangle that puts child's client area over the whole of the
// MDI client's, its frame and caption outside it.
RECT MaximizedPlace(HWND client, HWND child) {
  RECT area;
  GetClientRect(client, &area);
  AdjustWindowRectEx(&area, DWORD(GetWindowLong(child, GWL_STYLE)) & ~DWORD(WS_MINIMIZE | WS_MAXIMIZE), FALSE,
                     DWORD(GetWindowLong(child, GWL_EXSTYLE)));
  return area;
}

bool FrameIsActive(const Client& c) {
  HWND active = GetActiveWindow();
  return active && active == c.frame;
}

}  // namespace

void Activate(HWND client, HWND child) {
  auto c = FindClient(client);
  if (!c) return;
  Prune(*c);
  if (child && !IsChildOf(*c, child)) return;
  HWND old = c->active;
  if (old == child) {
    if (child && FrameIsActive(*c) && !IsSelfOrDescendant(GetFocus(), child)) SetFocus(child);
    return;
  }
  // The maximized state goes with the activation.
  bool was_maximized = old && c->maximized == old;
  c->active = child;
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    if (IsWindow(old)) SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
    if (was_maximized && child && IsWindow(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
  }
  if (child && IsWindow(child) && c->active == child) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, FrameIsActive(*c) ? TRUE : FALSE, 0);
    if (IsWindow(child)) SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
    if (IsWindow(child) && c->active == child) {
      if (was_maximized && !IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
      if (IsWindow(child) && FrameIsActive(*c) && c->active == child) SetFocus(child);
    }
  }
  if ((old && IsIconic(old)) || (child && IsIconic(child))) InvalidateIconTitles(client);
  if (IsWindow(client)) RefreshWindowMenu(client);
}

void Forget(HWND client, HWND child) {
  auto c = FindClient(client);
  if (!c || !IsChildOf(*c, child)) return;
  bool was_active = c->active == child;
  bool was_maximized = c->maximized == child;
  if (was_maximized) {
    RemoveMaximizedItems(*c);
    c->maximized = 0;
    ComposeFrameCaption(client);
  }
  c->children.erase(std::find(c->children.begin(), c->children.end(), child));
  if (was_active) {
    c->active = 0;
    std::vector<HWND> others = ChildrenInZOrder(*c, child);
    HWND next = others.empty() ? 0 : others.front();
    // A child that is still whole (WM_MDIDESTROY) hears that it is left.
    if (IsWindow(child)) SendMessage(child, WM_MDIACTIVATE, FALSE, MAKELPARAM(next, child));
    c = FindClient(client);
    if (!c) return;
    Prune(*c);
    if (next) {
      Activate(client, next);
      if (was_maximized && IsWindow(next) && !IsIconic(next)) ShowWindow(next, SW_SHOWMAXIMIZED);
    } else if (GetFocus() && IsSelfOrDescendant(GetFocus(), child)) {
      SetFocus(c->frame);
    }
  } else {
    Prune(*c);
  }
  InvalidateIconTitles(client);
  if (IsWindow(client)) RefreshWindowMenu(client);
}

HWND CreateChild(HWND client, const MDICREATESTRUCT& cs) {
  auto c = FindClient(client);
  if (!c) return 0;
  Prune(*c);
  RECT area;
  GetClientRect(client, &area);
  int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
  if (IsDefault(x)) {
    // The next place of a cascade.
    std::vector<RECT> places = CascadeRects(area, int(c->children.size()) + 1);
    x = places.back().left;
    y = places.back().top;
  }
  if (IsDefault(cx)) {
    cx = (area.right - area.left) * 3 / 4;
    cy = (area.bottom - area.top) * 3 / 4;
  }
  DWORD style = cs.style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME |
                WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  bool maximize = (style & WS_MAXIMIZE) || (c->maximized && c->maximized == c->active);
  style &= ~DWORD(WS_VISIBLE | WS_MAXIMIZE);
  UINT id = c->first_id + UINT(c->children.size());
  HWND child = CreateWindowEx(WS_EX_MDICHILD, cs.szClass, cs.szTitle, style, x, y, cx, cy, client, HMENU(id),
                              cs.hOwner, const_cast<MDICREATESTRUCT*>(&cs));
  if (!child || !IsWindow(child)) return 0;
  c = FindClient(client);
  if (!c) return child;
  if (!IsChildOf(*c, child)) c->children.push_back(child);
  Prune(*c);
  ShowWindow(child, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
  if (!IsWindow(child)) return 0;
  Activate(client, child);
  if (maximize && IsWindow(child) && !IsZoomed(child) && !(style & WS_MINIMIZE)) ShowWindow(child, SW_SHOWMAXIMIZED);
  if (IsWindow(client)) RefreshWindowMenu(client);
  return IsWindow(child) ? child : 0;
}

void OnChildSized(HWND client, HWND child, UINT type) {
  auto c = FindClient(client);
  if (!c || !IsChildOf(*c, child)) return;
  if (type == SIZE_MAXIMIZED) {
    if (c->maximized == child) return;
    // Only the active child is maximized; another one maximized before
    // goes back to its own place.
    HWND other = c->maximized;
    if (other && other != child) {
      RemoveMaximizedItems(*c);
      c->maximized = 0;
      if (IsWindow(other)) ShowWindow(other, SW_SHOWNOACTIVATE);
      c = FindClient(client);
      if (!c) return;
    }
    if (c->active != child) {
      // Activation hands no maximized state over: it is this child's now.
      c->maximized = 0;
      Activate(client, child);
      c = FindClient(client);
      if (!c || !IsWindow(child) || !IsZoomed(child)) return;
    }
    c->maximized = child;
    AddMaximizedItems(client);
    ComposeFrameCaption(client);
  } else if (c->maximized == child) {
    RemoveMaximizedItems(*c);
    c->maximized = 0;
    ComposeFrameCaption(client);
  }
}

void OnClientSized(HWND client) {
  auto c = FindClient(client);
  if (!c || !c->maximized || !IsWindow(c->maximized)) return;
  RECT r = MaximizedPlace(client, c->maximized);
  SetWindowPos(c->maximized, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win16::user::mdi

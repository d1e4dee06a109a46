// DefFrameProc, DefMDIChildProc and TranslateMDISysAccel: what a frame and
// its document windows do with the messages their procedures pass on.
#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"

using namespace win16::user;
using namespace win16::user::mdi;

namespace {

// The system menu of a maximized child shows what the child can do now.
void PrepareChildSystemMenu(HWND child, HMENU sys) {
  // A maximized child gets Restore and Minimize enabled and Move, Size and Maximize grayed; a
  // minimized one gets Restore, Move and Maximize.
  DWORD style = DWORD(GetWindowLong(child, GWL_STYLE));
  bool iconic = style & WS_MINIMIZE, zoomed = style & WS_MAXIMIZE;
  EnableMenuItem(sys, SC_RESTORE, (iconic || zoomed) ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(sys, SC_MOVE, zoomed ? MF_GRAYED : MF_ENABLED);
  EnableMenuItem(sys, SC_SIZE, !iconic && !zoomed ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(sys, SC_MINIMIZE, !iconic ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(sys, SC_MAXIMIZE, !zoomed ? MF_ENABLED : MF_GRAYED);
}

}  // namespace

// Cases that break still reach DefWindowProc at the end, and those that return have dealt with the
// message themselves. A frame without a client record gets plain DefWindowProc.
LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto c = hwndMDIClient ? FindClient(hwndMDIClient) : nullptr;
  if (!c) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_COMMAND: {
      if (lParam != 0) break;  // a control's notice
      // Pruning first makes the ids match positions in the list, which the subtraction below
      // relies on.
      Prune(*c);
      UINT id = wParam;
      // With first_id 100 and three children, 100 to 102 are taken and 101 means children[1]. The
      // range covers all children, not just the nine that the Window menu lists.
      if (id >= c->first_id && id < c->first_id + c->children.size()) {
        HWND child = c->children[id - c->first_id];
        Activate(hwndMDIClient, child);
        // Activate sends messages, so the child may be gone by now and is tested again.
        if (IsWindow(child) && IsIconic(child)) ShowWindow(child, SW_RESTORE);
        return 0;
      }
      // The maximized child's system menu and restore button in the bar.
      if (id >= 0xF000 && c->maximized && IsWindow(c->maximized)) {
        SendMessage(c->maximized, WM_SYSCOMMAND, wParam, lParam);
        return 0;
      }
      break;
    }
    case WM_INITMENUPOPUP:
      if (c->maximized && HMENU(wParam) == c->items_sysmenu) PrepareChildSystemMenu(c->maximized, HMENU(wParam));
      break;
    case WM_NCACTIVATE: {
      // The active child's caption follows the frame's.
      Prune(*c);
      if (c->active && IsWindow(c->active)) SendMessage(c->active, WM_NCACTIVATE, wParam, lParam);
      break;
    }
    case WM_SETFOCUS:
      // The frame doesn't keep the focus itself but hands it to the client.
      if (IsWindow(hwndMDIClient)) SetFocus(hwndMDIClient);
      return 0;
    case WM_SIZE:
      // The client is kept as large as the frame's client area, except when the frame is
      // minimized.
      if (wParam != SIZE_MINIMIZED && IsWindow(hwndMDIClient)) {
        RECT r;
        GetClientRect(hwnd, &r);
        MoveWindow(hwndMDIClient, 0, 0, r.right, r.bottom, TRUE);
      }
      break;
    case WM_SETTEXT: {
      // While ComposeFrameCaption sets the text, it is already the full caption. Taking it as the
      // title would turn "App - [Doc]" into "App - [Doc] - [Doc]".
      if (c->composing) break;
      // The application's text is kept bare, so the child's part can be added or dropped later
      // without parsing the caption.
      c->frame_title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      c->title_known = true;
      std::string caption = FrameCaption(*c);
      return DefWindowProc(hwnd, msg, wParam, LPARAM(caption.c_str()));
    }
    case WM_DESTROY:
      // The child's system menu and the window list come out of the frame's menus before
      // DefWindowProc sees the message.
      RemoveMaximizedItems(*c);
      RemoveWindowList(*c);
      break;
    case WM_SYSCOMMAND:
      // Alt+- opens the active child's system menu.
      if ((wParam & 0xFFF0) == SC_KEYMENU && LOWORD(lParam) == '-') {
        Prune(*c);
        if (c->active) SendMessage(c->active, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
      }
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto c = ClientOfChild(hwnd);
  if (!c) return DefWindowProc(hwnd, msg, wParam, lParam);
  HWND client = c->client;
  switch (msg) {
    case WM_SETTEXT: {
      // The new text is stored first, since the menu and the frame's caption read it back from the
      // window.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (IsIconic(hwnd)) InvalidateIconTitles(client);
      RefreshWindowMenu(client);
      // The record is looked up again because the calls above may have changed it or removed the
      // client.
      if (auto again = FindClient(client); again && again->maximized == hwnd) ComposeFrameCaption(client);
      return r;
    }
    case WM_CLOSE:
      // The child isn't destroyed here; the client is asked to do it.
      SendMessage(client, WM_MDIDESTROY, WPARAM(hwnd), 0);
      return 0;
    case WM_MOUSEACTIVATE: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      if (IsWindow(hwnd)) {
        auto again = FindClient(client);
        if (again && again->active != hwnd) Activate(client, hwnd);
      }
      return r;
    }
    case WM_CHILDACTIVATE:
      Activate(client, hwnd);
      return 0;
    case WM_SETFOCUS:
      // Focus that returns to the child already active needs no new activation.
      if (c->active != hwnd) Activate(client, hwnd);
      break;
    case WM_SIZE: {
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateIconTitles(client);
      OnChildSized(client, hwnd, wParam);
      return r;
    }
    case WM_MOVE:
      if (IsIconic(hwnd)) InvalidateIconTitles(client);
      break;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
          // The last parameter gives the direction: 0 for next, 1 for previous.
          SendMessage(client, WM_MDINEXT, WPARAM(hwnd), 0);
          return 0;
        case SC_PREVWINDOW:
          SendMessage(client, WM_MDINEXT, WPARAM(hwnd), 1);
          return 0;
        case SC_KEYMENU:
          // Alt and its letters go to the frame's menu bar; Alt+- and
          // Alt+Space open this window's system menu.
          if (LOWORD(lParam) == '-' || LOWORD(lParam) == ' ')
            return DefWindowProc(hwnd, msg, wParam, ' ');
          if (IsWindow(c->frame)) SendMessage(c->frame, WM_SYSCOMMAND, wParam, lParam);
          return 0;
      }
      break;
    case WM_DESTROY:
      Forget(client, hwnd);
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// TRUE means the key was used up and the caller should not dispatch it.
BOOL TranslateMDISysAccel(HWND hwndClient, MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  auto c = FindClient(hwndClient);
  // Ctrl must be down and Alt up.
  if (!c || !KeyDown(VK_CONTROL) || KeyDown(VK_MENU)) return FALSE;
  Prune(*c);
  if (!c->active) return FALSE;
  UINT command = 0;
  if (msg->wParam == VK_F4)
    command = SC_CLOSE;
  else if (msg->wParam == VK_F6)
    command = KeyDown(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW;
  if (!command) return FALSE;
  // The command goes through the child's own procedure, which may act on it before DefMDIChildProc
  // turns the window switches into WM_MDINEXT.
  SendMessage(c->active, WM_SYSCOMMAND, command, MAKELPARAM(msg->wParam, 0));
  return TRUE;
}

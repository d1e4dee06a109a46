// The MDI client as USER's own files see it: the record of each client
// (its frame, Window menu, children in the order they were made, the
// active and the maximized child), the geometry of cascading, tiling and
// arranging icons, the Window menu's list and the items a maximized child
// puts in the frame's menu bar. Every call re-reads the record: a child's
// procedure may create or destroy children (or the client) while any of
// these runs, so nothing here holds a child across a message it sends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/mdi.h"
#include "windows.h"

namespace win16::user::mdi {

struct Client {
  HWND client = 0;
  HWND frame = 0;
  HMENU window_menu = 0;
  UINT first_id = 0;
  std::vector<HWND> children;  // in the order they were made: ids first_id, first_id + 1, ...
  HWND active = 0;
  HWND maximized = 0;          // the active child while it is maximized
  // The Window menu's list as it was last written: the menu, how many
  // titles, and whether a separator was put before them.
  HMENU listed_in = 0;
  int listed = 0;
  bool separator = false;
  HMENU bar_with_items = 0;    // the frame menu holding a maximized child's items
  HMENU items_sysmenu = 0;     // the system menu put in it
  std::string frame_title;     // the frame's own caption, without " - [Child]"
  bool title_known = false;
  int composing = 0;           // the client is setting the frame's caption itself
};

// ---- The records (client_state.cpp) ----------------------------------------
std::shared_ptr<Client> FindClient(HWND client);
std::shared_ptr<Client> AddClient(HWND client, HWND frame, HMENU window_menu, UINT first_id);
void RemoveClient(HWND client);
// The client of an MDI child, or null.
std::shared_ptr<Client> ClientOfChild(HWND child);
// Forgets children that are gone or going and gives the others their ids.
void Prune(Client& c);
bool IsChildOf(const Client& c, HWND child);
// The children in z-order, topmost first: shown, not being destroyed,
// other than except.
std::vector<HWND> ChildrenInZOrder(const Client& c, HWND except = 0);

// ---- Activation and lifetime (activation.cpp) ------------------------------
// Makes child the active one (0: none): WM_NCACTIVATE and WM_MDIACTIVATE to
// the old and the new, the new on top with the focus; a maximized active
// child hands its maximized state on.
void Activate(HWND client, HWND child);
// A child leaves the client (WM_MDIDESTROY, or its WM_DESTROY when it is
// destroyed directly): the next child becomes active.
void Forget(HWND client, HWND child);
HWND CreateChild(HWND client, const MDICREATESTRUCT& cs);
// A child's WM_SIZE: it has become maximized, or stopped being so.
void OnChildSized(HWND client, HWND child, UINT type);
// The client's new size: a maximized child fills it again.
void OnClientSized(HWND client);

// ---- Arranging (arrange.cpp) ---------------------------------------------------
// Rectangles, in the client's co-ordinates, for count windows in area.
std::vector<RECT> CascadeRects(const RECT& area, int count);
std::vector<RECT> TileRects(const RECT& area, int count, bool horizontal);
void Cascade(HWND client);
void Tile(HWND client, bool horizontal);
void ArrangeIcons(HWND client);

// ---- The Window menu and the frame (window_menu.cpp, maximized.cpp) -------
void RefreshWindowMenu(HWND client);
void RemoveWindowList(Client& c);
// The maximized child's system menu at the left of the frame's menu bar and
// its restore button at the right; the frame's caption "Frame - [Child]".
void AddMaximizedItems(HWND client);
void RemoveMaximizedItems(Client& c);
void ComposeFrameCaption(HWND client);
std::string FrameCaption(const Client& c);

// ---- Icon titles (icon_titles.cpp) -------------------------------------------
// The client's WM_PAINT draws them; a minimized child that moves, is renamed
// or changes its state has them drawn again.
void PaintIconTitles(HWND client, HDC hdc);
void InvalidateIconTitles(HWND client);

}  // namespace win16::user::mdi

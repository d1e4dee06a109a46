// The screen half of USER as its own files see each other: regions as lists
// of rectangles, the z-order, the frame's geometry, update regions and paint
// messages, the system input queue, focus and capture, menus.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/core.h"
#include "user/queue.h"
#include "user/window.h"
#include "win/user.h"

namespace win16::user {

// ---- Regions (region.cpp): disjoint rectangles ----------------------------
using Region = std::vector<RECT>;
bool RectEmpty(const RECT& r);
bool RectIntersect(const RECT& a, const RECT& b, RECT* out);
RECT RectOffset(const RECT& r, int dx, int dy);
bool RectContains(const RECT& r, POINT p);
// Region operations; every result stays a list of disjoint rectangles.
void RegionAdd(Region& region, const RECT& r);
void RegionSubtract(Region& region, const RECT& r);
void RegionSubtractRegion(Region& region, const Region& other);
Region RegionIntersect(const Region& region, const RECT& r);
Region RegionIntersectRegion(const Region& a, const Region& b);
RECT RegionBounds(const Region& region);
Region RegionOffset(const Region& region, int dx, int dy);

// ---- Window tree (window_tree.cpp) -----------------------------------------
// Siblings in z-order, topmost first: a window's children, or the top-level
// windows for parent 0.
std::vector<HWND> ZOrder(HWND parent);
// Puts hwnd among its siblings: after insert_after, or HWND_TOP/HWND_BOTTOM.
// Owned top-level windows are kept above their owners.
void PlaceInZOrder(HWND hwnd, HWND insert_after);
HWND DesktopWindow();
bool IsDesktop(HWND hwnd);
RECT ScreenRect();
// The window's rectangle and its client area in screen co-ordinates.
RECT WindowScreenRect(HWND hwnd);
RECT ClientScreenRect(HWND hwnd);
// The top-level window above hwnd (hwnd itself when it is top-level).
HWND TopLevelOf(HWND hwnd);
// Visible and not minimized-away: the window and every ancestor shown.
bool ShownOnScreen(HWND hwnd);

// ---- Placing (geometry.cpp, placement.cpp) -----------------------------------
// SetWindowPos's work: the new rectangle (parent co-ordinates, or none to
// keep it), stacking, showing or hiding, what to repaint, WM_MOVE and
// WM_SIZE (sent also when force_size_message is set), activation.
bool PlaceWindow(HWND hwnd, HWND insert_after, const RECT* new_rect, UINT flags, bool force_size_message);
// A new window's place and styles before WM_CREATE (implied caption,
// CW_USEDEFAULT, created minimized or maximized), and what follows
// WM_CREATE (WM_SIZE and WM_MOVE, showing a WS_VISIBLE window).
void PrepareNewWindow(Window& w, int x, int y, int width, int height);
void FinishNewWindow(HWND hwnd);
// Called first thing when a window is destroyed: hides it, repaints what it
// covered, moves focus, activation and capture away.
void OnWindowDestroying(HWND hwnd);
// Called last: its menus and its own DC go.
void OnWindowDestroyed(HWND hwnd);

// ---- Frame (nonclient.cpp) -------------------------------------------------
// The client area a window of this style and size gets, relative to the
// window's top-left corner.
RECT DefaultClientRect(HWND hwnd, int width, int height);
void RecalcClientRect(HWND hwnd);
bool HasCaption(const Window& w);
bool HasMenuBar(const Window& w);
// Part rectangles of the frame, relative to the window's top-left corner.
RECT CaptionRect(const Window& w);
RECT MenuBarRect(const Window& w);
RECT SysMenuBoxRect(const Window& w);
RECT MinBoxRect(const Window& w);
RECT MaxBoxRect(const Window& w);
RECT ScrollBarRect(const Window& w, int bar);
LRESULT DefaultHitTest(HWND hwnd, POINT screen);
void PaintFrame(HWND hwnd);

// ---- Painting (update_region.cpp, painting.cpp, visible_region.cpp) -------
// The part of the screen where the window, or its client area, shows.
// with_children: the window's children count as the window even when it
// clips them (the place a window and everything in it takes).
Region VisibleRegion(HWND hwnd, bool client_only, bool with_children = false);
// Adds a rectangle (client co-ordinates) to a window's update region, and to
// its children's unless the window clips them.
// descendants: every window inside it as well, whatever their own styles
// (it moved or appeared, and they with it).
void Invalidate(HWND hwnd, const RECT* client_rect, bool erase, bool children, bool descendants = false);
// A window that does not clip its children paints over those under the part
// it is about to paint (client co-ordinates): they are owed a paint again,
// even one that painted itself meanwhile (UpdateWindow on the child alone).
void InvalidatePaintedOver(HWND hwnd, const Region& client_area, bool erase);
void InvalidateFrame(HWND hwnd);
// Invalidates whatever now shows in part of the screen that a window left.
void InvalidateScreen(const Region& screen_area, HWND except);
bool NeedsPaint(const Window& w);
// Every window of the tree, parents before their children, topmost first.
std::vector<HWND> AllWindowsTopDown();
// Fills the part of the screen given with the desktop's colour.
void PaintDesktop(const Region& screen_area);
// The WM_PAINT the queue makes for the task: after sent, posted and input
// messages, before timers.
bool TakePaintMessage(HTASK task, MSG* msg, HWND filter);
bool HasPaintFor(HTASK task, HWND filter);
// A device context over the window (client area or whole window), clipped to
// what of it shows, or to the part of it given in screen co-ordinates.
HDC MakeWindowDC(HWND hwnd, bool client, const Region* clip);
void ForgetWindowDCs(HWND hwnd);

// ---- Input (input_queue.cpp, keyboard.cpp, focus.cpp, capture.cpp) -------
// One event of the system queue, as the display backend or a test sends it.
struct InputEvent {
  enum Kind { kMouseMove, kButtonDown, kButtonUp, kKeyDown, kKeyUp };
  Kind kind = kMouseMove;
  POINT pt{0, 0};  // screen co-ordinates
  int button = 0;  // 0 left, 1 right, 2 middle
  BYTE vk = 0;
  WORD scan = 0;
};
// Queues an event from any thread (the display backend's included) and
// wakes the tasks; the task whose window it is for takes it in its next
// message call.
void PushInput(const InputEvent& event);
// The next button press is never taken as the second click of a double click.
void ForgetLastClick();
// True while the system queue holds events not yet taken.
bool InputPending();
bool TakeInputMessage(HTASK task, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove);
bool HasInputFor(HTASK task, HWND filter, UINT lo, UINT hi);

// The key state as the task's messages have shown it, updated when a key
// message is taken.
void NoteKeyMessage(const MSG& msg);
void NoteAsyncKey(BYTE vk, bool down);
bool KeyDown(BYTE vk);
POINT CursorPosition();
void SetCursorPosition(POINT p);
void SetActive(HWND hwnd, int how);
void OnFocusWindowGone(HWND hwnd);
void OnCaptureWindowGone(HWND hwnd);
void OnCaretWindowGone(HWND hwnd);
void OnActiveWindowHidden(HWND hwnd);
// The cursor a window's class names, for WM_SETCURSOR's default answer.
HCURSOR ClassCursor(HWND hwnd);
// DefWindowProc's part for the screen's messages; false when it has none.
bool ScreenDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
bool EraseWithClassBrush(HWND hwnd, HDC hdc);
void PaintIconic(HWND hwnd);

// Where a message box shows one of its buttons (IDOK, IDNO, ...), for tests
// that press it with the mouse.
bool MessageBoxButtonRect(HWND box, int id, RECT* screen);

// ---- Menus (menus.cpp, menu_draw.cpp, menu_loop.cpp) -----------------------
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU popup = 0;
  std::string text;
  HBITMAP bitmap = 0;  // an MF_BITMAP item's picture
  RECT rect{};  // where the item was last laid out, relative to its menu window or the bar
};
struct Menu {
  HMENU handle = 0;
  bool popup = false;
  bool system = false;
  std::vector<MenuItem> items;
  HWND owner = 0;  // the window whose bar shows it
};
std::shared_ptr<Menu> FindMenu(HMENU menu);
// Lays out a menu bar for a window of this width; returns its height.
int LayOutMenuBar(Menu& menu, int width);
// Lays out a pop-up menu; returns its size.
SIZE LayOutPopup(Menu& menu);
void DrawMenuBarItems(HDC hdc, Menu& menu, const RECT& bar, int hilite);
void DrawPopupItems(HDC hdc, Menu& menu, int hilite, int width);
// The modal loop of a menu: from the bar of hwnd (popup_index opens that
// pop-up at once, -1 only selects the bar) or a pop-up tracked at a point.
// Returns the command chosen, 0 for none.
UINT RunMenuLoop(HWND owner, HMENU bar, HMENU popup, POINT at, int open_index, bool keyboard, char mnemonic);
void OnMenuOwnerGone(HWND hwnd);
// The menu the pop-up window of a running menu loop shows, 0 for none.
HMENU MenuOfPopup(HWND popup);
// The bar item a running menu loop shows selected in hwnd's bar, -1 for none.
int MenuBarHilite(HWND hwnd);
// The screen rectangle of an item of a window's menu bar, or of an item of
// the pop-up now open; false when it is not on the screen.
bool MenuBarItemRect(HWND hwnd, int index, RECT* screen);
bool OpenPopupItemRect(HMENU menu, int index, RECT* screen);
// SC_MOVE's loop: the window follows the mouse until the button comes up.
void MoveWithMouse(HWND hwnd, POINT start);

}  // namespace win16::user

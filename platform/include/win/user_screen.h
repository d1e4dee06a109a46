// USER's screen half: the window tree and its geometry, painting, the
// system input queue (mouse, keyboard, focus, capture, caret), menus and
// accelerators, cursors and icons. Included by user.h.
#pragma once

#include "win/types.h"

// resources.h has the same typedef. C++ allows the repetition only while both name the same type,
// so the two must change together.
typedef HANDLE HACCEL;
// user.h includes this header at its very end, after defining MSG. The declaration lets
// TranslateAccelerator name MSG* even when this header is read by itself.
struct MSG;

// ---- Messages of the screen ----------------------------------------------
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
// WM_MOUSEACTIVATE's answers.
#define MA_ACTIVATE 1
// The two EAT answers also throw away the mouse message that caused the question, so the click
// does not reach the window.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4
#define WM_ACTIVATEAPP 0x001C
#define WM_SYSCOLORCHANGE 0x0015
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
// The non-client mouse messages are the client ones less 0x160: WM_MOUSEMOVE 0x0200 gives 0x00A0
// and WM_RBUTTONDBLCLK 0x0206 gives 0x00A6.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
// Same number as WM_KEYDOWN. With WM_KEYLAST it bounds the range to hand to GetMessage or
// PeekMessage as a filter for keyboard messages.
#define WM_KEYFIRST 0x0100
#define WM_DEADCHAR 0x0103
// Each WM_SYS key message is its plain partner plus 4: WM_KEYDOWN 0x0100 gives 0x0104, WM_DEADCHAR
// 0x0103 gives 0x0107.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
// Windows sends double-click messages only to windows whose class has CS_DBLCLKS; others get a
// second WM_LBUTTONDOWN.
#define WM_LBUTTONDBLCLK 0x0203
// The buttons repeat in threes, down, up and double click, so the right button's numbers are the
// left's plus 3 and the middle's plus 6.
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// Equal to the last middle button message; a mouse message added above it would fall outside
// filters that use this range.
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210

// ---- Window styles and geometry ------------------------------------------
#define WS_MAXIMIZE 0x01000000L
// These styles have no #ifndef around them, while styles.h guards its own copies and reads this
// header first. A value changed here therefore wins without a warning, so the two lists have to be
// kept alike.
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_ICONIC WS_MINIMIZE
// Uses WS_POPUP, WS_BORDER and WS_SYSMENU from user.h, which must be defined where the macro is
// used, not here. The result is 0x80880000.
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000

// Another name for SW_SHOWNORMAL in user.h, as SW_MAXIMIZE is for SW_SHOWMAXIMIZED; a switch with
// both names as cases will not compile.
#define SW_NORMAL 1
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8

// The SIZE_ values arrive in wParam of WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Most SWP_ flags say what to leave alone, so flags of 0 ask for a move, a resize and a new place
// in the order at once. To change only the order, pass SWP_NOSIZE | SWP_NOMOVE, 0x0003.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
// The four HWND_ values here are places for SetWindowPos's insertAfter, not windows. This one has
// the same value as HWND_DESKTOP, and only the parameter it is passed in tells them apart.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// HWND is an unsigned 16-bit number, so -1 becomes 0xFFFF, the value of HWND_BROADCAST, and
// HWND_NOTOPMOST becomes 0xFFFE. Comparing a handle with a plain -1 would fail, as the handle
// widens to 65535; keep the cast.
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
// The numbering jumps from 23 to 28, so the indexes are not a gapless range.
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40

// The 22-byte record of a window's shown state and its normal, minimized
// and maximized places.
struct WINDOWPLACEMENT {
  // Size of the record in bytes: three UINTs make 6, two POINTs 8 and the RECT 8, in all 22. The
  // sum holds only while UINT and the POINT and RECT fields stay 16 bits wide.
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
typedef WINDOWPLACEMENT* LPWINDOWPLACEMENT;
#define WPF_SETMINPOSITION 0x0001
// Applies to a minimized window: when restored it becomes maximized instead of going back to its
// normal rectangle.
#define WPF_RESTORETOMAXIMIZED 0x0002

// Travels by pointer in lParam of WM_GETMINMAXINFO. The window procedure changes the fields it
// cares about in place and leaves the others as they came.
struct MINMAXINFO {
  POINT ptReserved;
  // A size held in a POINT: x is the width and y the height, as in the two track sizes below.
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

HWND GetDesktopWindow();
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT cmd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND SetParent(HWND child, HWND parent);
BOOL BringWindowToTop(HWND hwnd);
// Takes a width and a height, not a right and bottom edge; a caller starting from a RECT has to
// subtract first.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
void GetWindowRect(HWND hwnd, LPRECT rect);
// The client rectangle starts at 0,0, so right and bottom are the width and height. GetWindowRect
// gives screen co-ordinates instead.
void GetClientRect(HWND hwnd, LPRECT rect);
void ClientToScreen(HWND hwnd, LPPOINT point);
void ScreenToClient(HWND hwnd, LPPOINT point);
// Converts the points in place. A RECT can be passed as two points with a count of 2.
void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
int GetSystemMetrics(int index);
// Two numbers in one LONG: the width unit in the low word and the height unit in the high word.
LONG GetDialogBaseUnits();
// Works from the inside out: rect comes in as the wanted client area and is changed in place to
// the window rectangle that would hold it.
void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL OpenIcon(HWND hwnd);
void CloseWindow(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
WORD GetClassWord(HWND hwnd, int index);
LONG GetClassLong(HWND hwnd, int index);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
// The negative indexes name fields of the class itself, leaving indexes from 0 up for the extra
// bytes asked for in cbClsExtra.
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_STYLE (-26)

// ---- Painting --------------------------------------------------------------
struct PAINTSTRUCT {
  HDC hdc;
  // Nonzero when the background still has to be erased by the program.
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// The RDW_ flags come in opposing pairs, such as this one with RDW_VALIDATE and RDW_ERASE with
// RDW_NOERASE; a call uses one side of a pair.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// Needs a matching EndPaint with the same PAINTSTRUCT, and belongs in the handling of WM_PAINT. It
// validates the update region; a WM_PAINT handler that leaves the region invalid is sent the
// message again and again.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A null rect stands for the whole client area.
void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
void ValidateRect(HWND hwnd, LPCRECT rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
void UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HANDLE region, UINT flags);
// Pair with ReleaseDC; a context from BeginPaint is given back through EndPaint instead.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL LockWindowUpdate(HWND hwnd);

// ---- Input -----------------------------------------------------------------
#define MK_LBUTTON 0x0001
// MK_ values are bits in wParam of the mouse messages, not virtual keys: MK_MBUTTON is 0x0010, the
// number of VK_SHIFT.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#define HTERROR (-2)
// Answering WM_NCHITTEST with this passes the point on to a window of the same task lying
// underneath.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// Only the first keypad digit is named here; styles.h adds the rest.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetLastActivePopup(HWND hwnd);
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
int GetKeyState(int vk);
int GetAsyncKeyState(int vk);
// The buffer has no size parameter: it must hold 256 bytes, one for each virtual key.
void GetKeyboardState(BYTE* state);
void SetKeyboardState(BYTE* state);
void GetCursorPos(LPPOINT point);
void SetCursorPos(int x, int y);
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms);
BOOL SwapMouseButton(BOOL swap);
// Packed with x in the low word and y in the high word, both signed. Unpack it with MAKEPOINT
// rather than LOWORD and HIWORD: 0xFFFB000A is x 10, y -5, where HIWORD would give 65531.
DWORD GetMessagePos();

// The caret: one for the session, owned by a window; ShowCaret and
// HideCaret count.
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void DestroyCaret();
void HideCaret(HWND hwnd);
// Because of the count, a caret hidden twice needs two calls here before it shows again.
void ShowCaret(HWND hwnd);
void SetCaretPos(int x, int y);
void GetCaretPos(LPPOINT point);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

// ---- Cursors and icons -----------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
// The IDI_ numbers repeat the IDC_ ones, 32512 being both the arrow and the application icon.
// LoadCursor or LoadIcon decides which is meant, so a swapped constant gives a wrong picture, not
// a compile error.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Moves a display count up or down and returns the new count; the cursor shows while it is 0 or
// more, so calls have to balance.
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);

// ---- Scroll bars of a window's frame ---------------------------------------
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
// From here on the SB_ names are the actions carried in WM_HSCROLL and WM_VSCROLL, a separate set
// whose numbers overlap the bar selectors above: 0 is both SB_HORZ and SB_LINEUP.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// ---- Menus -----------------------------------------------------------------
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
// Same value as MF_OWNERDRAW, just as MF_DELETE matches MF_USECHECKBITMAPS. The action flags
// belong to the older ChangeMenu style of call, the others to items.
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so mask before comparing:
// 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// The flags decide how the last two arguments are read. With MF_POPUP idNewItem is the handle of
// the submenu, which fits because UINT and HMENU are both 16 bits; newItem is text, a bitmap or
// owner-draw data.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idNewItem, LPCSTR newItem);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idNewItem, LPCSTR newItem);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Takes the item out but leaves its submenu alive for reuse, while DeleteMenu destroys the submenu
// as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// MF_BYCOMMAND is 0, so an id is taken as a command unless MF_BYPOSITION is added to enable.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
BOOL CheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT id, UINT hilite);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const void* menu_template);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
void DrawMenuBar(HWND hwnd);
// x and y are screen co-ordinates, so a point from a mouse message goes through ClientToScreen
// first.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);
DWORD GetMenuCheckMarkDimensions();

// Accelerators. A table from resources comes through LoadAccelerators; a
// table built in code through CreateAcceleratorTable, which takes ACCEL
// entries as a resource holds them.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
struct ACCEL {
  BYTE fVirt;
  // A virtual key when fVirt has FVIRTKEY, otherwise a character code.
  WORD key;
  WORD cmd;
};
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Nonzero means the key was turned into a command and handled. The message loop must then skip
// TranslateMessage and DispatchMessage, or the key would act a second time.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

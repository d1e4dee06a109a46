// Multiple-document windows: the "MDICLIENT" class that lives in a frame's
// client area and holds the document windows (MDI children), the messages
// that create, activate, arrange and destroy them, and the default
// procedures the frame and the children pass their messages on to.
#pragma once

#include "win/types.h"

struct MSG;

#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

#define WS_EX_MDICHILD 0x00000040L

// WM_CREATE's parameter for an MDICLIENT: the frame's Window pop-up, to
// which the children's titles are added, and the id of the first child
// (the children's ids, and the commands of their Window menu items, follow
// it).
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
};
typedef CLIENTCREATESTRUCT* LPCLIENTCREATESTRUCT;

// WM_MDICREATE's parameter; it is also the lpCreateParams of the child's
// CREATESTRUCT. CW_USEDEFAULT in x or cx lets the client place or size the
// child as a cascade does.
struct MDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

// A frame's procedure passes what it does not handle to DefFrameProc, with
// its MDI client: Window menu commands activate a child, commands of a
// maximized child's system menu in the frame's menu bar go to that child,
// the focus goes to the client, the caption shows the maximized child's
// title as "Frame - [Child]".
LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
// An MDI child's procedure passes what it does not handle here instead of
// to DefWindowProc: WM_CLOSE becomes WM_MDIDESTROY, a click or the focus
// activates the child, minimizing, maximizing and restoring keep the
// frame's menu bar and caption right.
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 (close), Ctrl+F6 and Ctrl+Shift+F6 (next, previous child) for the
// active child; TRUE when the message was one of them.
BOOL TranslateMDISysAccel(HWND hwndClient, MSG* msg);

// The standard controls' messages the framework's wrappers send, as
// Windows 3.1 numbers them; the layer's own definitions win where it has
// them.
#pragma once

#include "windows.h"

#ifndef BM_GETCHECK
// The guards see only macros defined before this point, so windows.h has to come first for its
// definitions to win.
#define BM_GETCHECK (WM_USER + 0)
#endif
#ifndef BM_SETCHECK
#define BM_SETCHECK (WM_USER + 1)
#endif
#ifndef BM_GETSTATE
#define BM_GETSTATE (WM_USER + 2)
#endif
#ifndef EM_GETSEL
// Numbers are private to a control class: BM_GETCHECK, EM_GETSEL and CB_GETEDITSEL are all WM_USER
// + 0. A message sent to the wrong kind of control is taken for another one, not rejected.
#define EM_GETSEL (WM_USER + 0)
#endif
#ifndef EM_SETSEL
#define EM_SETSEL (WM_USER + 1)
#endif
#ifndef EM_LIMITTEXT
#define EM_LIMITTEXT (WM_USER + 21)
#endif
#ifndef LB_ADDSTRING
#define LB_ADDSTRING (WM_USER + 1)
#endif
#ifndef LB_INSERTSTRING
#define LB_INSERTSTRING (WM_USER + 2)
#endif
#ifndef LB_DELETESTRING
#define LB_DELETESTRING (WM_USER + 3)
#endif
#ifndef LB_RESETCONTENT
#define LB_RESETCONTENT (WM_USER + 5)
#endif
#ifndef LB_SETCURSEL
#define LB_SETCURSEL (WM_USER + 7)
#endif
#ifndef LB_GETCURSEL
#define LB_GETCURSEL (WM_USER + 9)
#endif
#ifndef LB_GETTEXT
// Copies without being told the buffer size, so get the length with LB_GETTEXTLEN first and add
// one for the NUL.
#define LB_GETTEXT (WM_USER + 10)
#endif
#ifndef LB_GETTEXTLEN
#define LB_GETTEXTLEN (WM_USER + 11)
#endif
#ifndef LB_GETCOUNT
#define LB_GETCOUNT (WM_USER + 12)
#endif
#ifndef LB_SELECTSTRING
#define LB_SELECTSTRING (WM_USER + 13)
#endif
#ifndef LB_FINDSTRING
#define LB_FINDSTRING (WM_USER + 16)
#endif
#ifndef LB_GETITEMDATA
#define LB_GETITEMDATA (WM_USER + 26)
#endif
#ifndef LB_SETITEMDATA
#define LB_SETITEMDATA (WM_USER + 27)
#endif
#ifndef CB_GETEDITSEL
#define CB_GETEDITSEL (WM_USER + 0)
#endif
#ifndef CB_LIMITTEXT
#define CB_LIMITTEXT (WM_USER + 1)
#endif
#ifndef CB_SETEDITSEL
#define CB_SETEDITSEL (WM_USER + 2)
#endif
#ifndef CB_ADDSTRING
// Combo box numbers do not follow the list box ones by a fixed step: adding a string is + 3 here
// against + 1, but the current selection is + 7 against + 9.
#define CB_ADDSTRING (WM_USER + 3)
#endif
#ifndef CB_DELETESTRING
#define CB_DELETESTRING (WM_USER + 4)
#endif
#ifndef CB_GETCOUNT
#define CB_GETCOUNT (WM_USER + 6)
#endif
#ifndef CB_GETCURSEL
#define CB_GETCURSEL (WM_USER + 7)
#endif
#ifndef CB_GETLBTEXT
#define CB_GETLBTEXT (WM_USER + 8)
#endif
#ifndef CB_GETLBTEXTLEN
#define CB_GETLBTEXTLEN (WM_USER + 9)
#endif
#ifndef CB_INSERTSTRING
#define CB_INSERTSTRING (WM_USER + 10)
#endif
#ifndef CB_RESETCONTENT
#define CB_RESETCONTENT (WM_USER + 11)
#endif
#ifndef CB_FINDSTRING
#define CB_FINDSTRING (WM_USER + 12)
#endif
#ifndef CB_SELECTSTRING
#define CB_SELECTSTRING (WM_USER + 13)
#endif
#ifndef CB_SETCURSEL
#define CB_SETCURSEL (WM_USER + 14)
#endif
#ifndef CB_SHOWDROPDOWN
#define CB_SHOWDROPDOWN (WM_USER + 15)
#endif
#ifndef CB_GETITEMDATA
#define CB_GETITEMDATA (WM_USER + 16)
#endif
#ifndef CB_SETITEMDATA
// Works on an item index. In a sorted combo box, use the index CB_ADDSTRING returned, since the
// new item need not be last.
#define CB_SETITEMDATA (WM_USER + 17)
#endif

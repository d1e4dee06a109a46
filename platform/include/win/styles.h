// Styles of windows, dialogs and the standard controls, menu item flags,
// accelerator flags and virtual keys, as Windows 3.1 numbers them. USER's
// header is read first: a name it defines already is left as it has it.
// The resource compiler reads these names from here too.
#pragma once

#include "win/user.h"

// ---- Window styles user.h does not define yet --------------------------------
#ifndef WS_MAXIMIZE
#define WS_MAXIMIZE 0x01000000L
#endif
#ifndef WS_DLGFRAME
// Together with WS_BORDER this makes up WS_CAPTION: 0x00800000 | 0x00400000 = 0x00C00000. A test
// for a caption must therefore compare both bits, (style & WS_CAPTION) == WS_CAPTION, because a
// dialog frame or a thin border alone leaves one of them set.
#define WS_DLGFRAME 0x00400000L
#endif
#ifndef WS_VSCROLL
#define WS_VSCROLL 0x00200000L
#endif
#ifndef WS_HSCROLL
#define WS_HSCROLL 0x00100000L
#endif
#ifndef WS_GROUP
// This is the same bit as WS_MINIMIZEBOX below. A control in a dialog reads it as the start of a
// group, a framed window as a minimize box, so the bit means nothing until the kind of window is
// known.
#define WS_GROUP 0x00020000L
#endif
#ifndef WS_TABSTOP
// Shares 0x00010000 with WS_MAXIMIZEBOX in the same way as WS_GROUP shares its bit with
// WS_MINIMIZEBOX.
#define WS_TABSTOP 0x00010000L
#endif
#ifndef WS_MINIMIZEBOX
#define WS_MINIMIZEBOX 0x00020000L
#endif
#ifndef WS_MAXIMIZEBOX
// The last bit of WS_OVERLAPPEDWINDOW: caption 0x00C00000, system menu 0x00080000, thick frame
// 0x00040000, minimize box 0x00020000 and this 0x00010000 add up to 0x00CF0000.
#define WS_MAXIMIZEBOX 0x00010000L
#endif
#ifndef WS_ICONIC
#define WS_ICONIC WS_MINIMIZE
#endif
#ifndef WS_SIZEBOX
// user_screen.h has no such name, so unlike most of the window styles here this one does not
// merely back up that header. As an alias it follows whatever value WS_THICKFRAME has.
#define WS_SIZEBOX WS_THICKFRAME
#endif
#ifndef WS_TILED
// Expands to zero, so it cannot be found with a bit test; a window of this kind is one with
// neither WS_POPUP nor WS_CHILD set.
#define WS_TILED WS_OVERLAPPED
#endif
#ifndef WS_POPUPWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#endif
#ifndef WS_CHILDWINDOW
#define WS_CHILDWINDOW WS_CHILD
#endif
#ifndef WS_TILEDWINDOW
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#endif
#ifndef WS_EX_DLGMODALFRAME
// The WS_EX_ bits go in the separate extended style (dwExStyle), not in the style. Put in the
// style by mistake, 0x00000001 would be read as a control's own bit, such as ES_CENTER or
// LBS_NOTIFY.
#define WS_EX_DLGMODALFRAME 0x00000001L
#endif
#ifndef WS_EX_NOPARENTNOTIFY
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#endif
#ifndef WS_EX_TOPMOST
#define WS_EX_TOPMOST 0x00000008L
#endif
#ifndef WS_EX_ACCEPTFILES
#define WS_EX_ACCEPTFILES 0x00000010L
#endif
#ifndef WS_EX_TRANSPARENT
#define WS_EX_TRANSPARENT 0x00000020L
#endif

// ---- Dialog styles -----------------------------------------------------------
#ifndef DS_ABSALIGN
#define DS_ABSALIGN 0x01L
#endif
#ifndef DS_SYSMODAL
// The DS_ bits lie in the low word of a dialog's style, which leaves the high word free for the
// WS_ bits they are combined with.
#define DS_SYSMODAL 0x02L
#endif
#ifndef DS_LOCALEDIT
#define DS_LOCALEDIT 0x20L
#endif
#ifndef DS_SETFONT
// In a dialog template this bit says that a point size and a typeface name follow the caption.
// Code that walks a template has to test it before it looks for the first control, or it starts at
// the wrong offset.
#define DS_SETFONT 0x40L
#endif
#ifndef DS_MODALFRAME
#define DS_MODALFRAME 0x80L
#endif
#ifndef DS_NOIDLEMSG
#define DS_NOIDLEMSG 0x100L
#endif

// ---- Edit control styles -----------------------------------------------------
#ifndef ES_LEFT
#define ES_LEFT 0x0000L
#endif
#ifndef ES_CENTER
// Alignment is a number in the low two bits, with ES_LEFT as 0. Left alignment is recognised by
// (style & 3) == 0, not by testing ES_LEFT.
#define ES_CENTER 0x0001L
#endif
#ifndef ES_RIGHT
#define ES_RIGHT 0x0002L
#endif
#ifndef ES_MULTILINE
#define ES_MULTILINE 0x0004L
#endif
#ifndef ES_UPPERCASE
#define ES_UPPERCASE 0x0008L
#endif
#ifndef ES_LOWERCASE
#define ES_LOWERCASE 0x0010L
#endif
#ifndef ES_PASSWORD
#define ES_PASSWORD 0x0020L
#endif
#ifndef ES_AUTOVSCROLL
#define ES_AUTOVSCROLL 0x0040L
#endif
#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x0080L
#endif
#ifndef ES_NOHIDESEL
#define ES_NOHIDESEL 0x0100L
#endif
#ifndef ES_OEMCONVERT
#define ES_OEMCONVERT 0x0400L
#endif
#ifndef ES_READONLY
#define ES_READONLY 0x0800L
#endif
#ifndef ES_WANTRETURN
// Makes Return start a new line in a multiline edit control inside a dialog, where it would
// otherwise press the default button.
#define ES_WANTRETURN 0x1000L
#endif

// ---- Button styles -----------------------------------------------------------
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00L
#endif
#ifndef BS_DEFPUSHBUTTON
// The button kinds are numbers, not flags that combine. BS_DEFPUSHBUTTON | BS_CHECKBOX is 0x03,
// which is BS_AUTOCHECKBOX, so take the low four bits and compare them with one kind.
#define BS_DEFPUSHBUTTON 0x01L
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 0x02L
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x03L
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x04L
#endif
#ifndef BS_3STATE
#define BS_3STATE 0x05L
#endif
#ifndef BS_AUTO3STATE
#define BS_AUTO3STATE 0x06L
#endif
#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x07L
#endif
#ifndef BS_USERBUTTON
#define BS_USERBUTTON 0x08L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x09L
#endif
#ifndef BS_OWNERDRAW
// The kinds jump from 0x09 to 0x0B, so a table indexed by kind needs an entry for the unnamed
// 0x0A.
#define BS_OWNERDRAW 0x0BL
#endif
#ifndef BS_LEFTTEXT
// A real flag, outside the four bits of the kind: an automatic check box with its text on the left
// is 0x23, and 0x23 & 0x0F gives back 0x03.
#define BS_LEFTTEXT 0x20L
#endif

// ---- Static control styles ---------------------------------------------------
#ifndef SS_LEFT
#define SS_LEFT 0x00L
#endif
#ifndef SS_CENTER
#define SS_CENTER 0x01L
#endif
#ifndef SS_RIGHT
#define SS_RIGHT 0x02L
#endif
#ifndef SS_ICON
// Static control kinds are numbers too: 0x03 is an icon, not SS_CENTER and SS_RIGHT together.
#define SS_ICON 0x03L
#endif
#ifndef SS_BLACKRECT
#define SS_BLACKRECT 0x04L
#endif
#ifndef SS_GRAYRECT
#define SS_GRAYRECT 0x05L
#endif
#ifndef SS_WHITERECT
#define SS_WHITERECT 0x06L
#endif
#ifndef SS_BLACKFRAME
#define SS_BLACKFRAME 0x07L
#endif
#ifndef SS_GRAYFRAME
#define SS_GRAYFRAME 0x08L
#endif
#ifndef SS_WHITEFRAME
#define SS_WHITEFRAME 0x09L
#endif
#ifndef SS_SIMPLE
#define SS_SIMPLE 0x0BL
#endif
#ifndef SS_LEFTNOWORDWRAP
#define SS_LEFTNOWORDWRAP 0x0CL
#endif
#ifndef SS_NOPREFIX
// Combines with a kind, as in 0x81 for centred text, and keeps an ampersand in the text as a
// character instead of underlining the letter after it.
#define SS_NOPREFIX 0x80L
#endif

// ---- List box styles ---------------------------------------------------------
#ifndef LBS_NOTIFY
#define LBS_NOTIFY 0x0001L
#endif
#ifndef LBS_SORT
// Unlike the button and static kinds, the list box styles are one bit each and can be tested
// singly.
#define LBS_SORT 0x0002L
#endif
#ifndef LBS_NOREDRAW
#define LBS_NOREDRAW 0x0004L
#endif
#ifndef LBS_MULTIPLESEL
#define LBS_MULTIPLESEL 0x0008L
#endif
#ifndef LBS_OWNERDRAWFIXED
#define LBS_OWNERDRAWFIXED 0x0010L
#endif
#ifndef LBS_OWNERDRAWVARIABLE
#define LBS_OWNERDRAWVARIABLE 0x0020L
#endif
#ifndef LBS_HASSTRINGS
#define LBS_HASSTRINGS 0x0040L
#endif
#ifndef LBS_USETABSTOPS
#define LBS_USETABSTOPS 0x0080L
#endif
#ifndef LBS_NOINTEGRALHEIGHT
#define LBS_NOINTEGRALHEIGHT 0x0100L
#endif
#ifndef LBS_MULTICOLUMN
#define LBS_MULTICOLUMN 0x0200L
#endif
#ifndef LBS_WANTKEYBOARDINPUT
#define LBS_WANTKEYBOARDINPUT 0x0400L
#endif
#ifndef LBS_EXTENDEDSEL
#define LBS_EXTENDEDSEL 0x0800L
#endif
#ifndef LBS_DISABLENOSCROLL
#define LBS_DISABLENOSCROLL 0x1000L
#endif
#ifndef LBS_STANDARD
// Comes to 0x00A00003: notify 0x1 and sort 0x2 in the low word, scroll bar 0x00200000 and border
// 0x00800000 in the high word.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#endif

// ---- Combo box styles --------------------------------------------------------
#ifndef CBS_SIMPLE
#define CBS_SIMPLE 0x0001L
#endif
#ifndef CBS_DROPDOWN
#define CBS_DROPDOWN 0x0002L
#endif
#ifndef CBS_DROPDOWNLIST
// Equals CBS_SIMPLE | CBS_DROPDOWN, so testing the CBS_DROPDOWN bit also matches a drop-down list.
// Compare (style & 3) with the whole value.
#define CBS_DROPDOWNLIST 0x0003L
#endif
#ifndef CBS_OWNERDRAWFIXED
#define CBS_OWNERDRAWFIXED 0x0010L
#endif
#ifndef CBS_OWNERDRAWVARIABLE
#define CBS_OWNERDRAWVARIABLE 0x0020L
#endif
#ifndef CBS_AUTOHSCROLL
// Combo box bits do not follow the list box ones: 0x0040 is LBS_HASSTRINGS in a list box, and
// sorting is 0x0100 here but 0x0002 there. Styles passed from a combo box to its list have to be
// translated.
#define CBS_AUTOHSCROLL 0x0040L
#endif
#ifndef CBS_OEMCONVERT
#define CBS_OEMCONVERT 0x0080L
#endif
#ifndef CBS_SORT
#define CBS_SORT 0x0100L
#endif
#ifndef CBS_HASSTRINGS
#define CBS_HASSTRINGS 0x0200L
#endif
#ifndef CBS_NOINTEGRALHEIGHT
#define CBS_NOINTEGRALHEIGHT 0x0400L
#endif
#ifndef CBS_DISABLENOSCROLL
#define CBS_DISABLENOSCROLL 0x0800L
#endif

// ---- Scroll bar styles -------------------------------------------------------
#ifndef SBS_HORZ
#define SBS_HORZ 0x0000L
#endif
#ifndef SBS_VERT
#define SBS_VERT 0x0001L
#endif
#ifndef SBS_TOPALIGN
#define SBS_TOPALIGN 0x0002L
#endif
#ifndef SBS_LEFTALIGN
// Same bit as SBS_TOPALIGN. Whether it means left or top depends on SBS_VERT, since a vertical bar
// is aligned sideways and a horizontal one up or down.
#define SBS_LEFTALIGN 0x0002L
#endif
#ifndef SBS_BOTTOMALIGN
#define SBS_BOTTOMALIGN 0x0004L
#endif
#ifndef SBS_RIGHTALIGN
#define SBS_RIGHTALIGN 0x0004L
#endif
#ifndef SBS_SIZEBOXTOPLEFTALIGN
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#endif
#ifndef SBS_SIZEBOXBOTTOMRIGHTALIGN
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#endif
#ifndef SBS_SIZEBOX
#define SBS_SIZEBOX 0x0008L
#endif

// ---- Menu item flags (menu templates and the menu calls) ---------------------
#ifndef MF_INSERT
#define MF_INSERT 0x0000
#endif
#ifndef MF_CHANGE
#define MF_CHANGE 0x0080
#endif
#ifndef MF_APPEND
#define MF_APPEND 0x0100
#endif
#ifndef MF_DELETE
#define MF_DELETE 0x0200
#endif
#ifndef MF_REMOVE
#define MF_REMOVE 0x1000
#endif
#ifndef MF_BYCOMMAND
#define MF_BYCOMMAND 0x0000
#endif
#ifndef MF_BYPOSITION
#define MF_BYPOSITION 0x0400
#endif
#ifndef MF_SEPARATOR
#define MF_SEPARATOR 0x0800
#endif
#ifndef MF_ENABLED
#define MF_ENABLED 0x0000
#endif
#ifndef MF_GRAYED
#define MF_GRAYED 0x0001
#endif
#ifndef MF_DISABLED
#define MF_DISABLED 0x0002
#endif
#ifndef MF_UNCHECKED
#define MF_UNCHECKED 0x0000
#endif
#ifndef MF_CHECKED
#define MF_CHECKED 0x0008
#endif
#ifndef MF_USECHECKBITMAPS
#define MF_USECHECKBITMAPS 0x0200
#endif
#ifndef MF_STRING
#define MF_STRING 0x0000
#endif
#ifndef MF_BITMAP
#define MF_BITMAP 0x0004
#endif
#ifndef MF_OWNERDRAW
#define MF_OWNERDRAW 0x0100
#endif
#ifndef MF_POPUP
#define MF_POPUP 0x0010
#endif
#ifndef MF_MENUBARBREAK
#define MF_MENUBARBREAK 0x0020
#endif
#ifndef MF_MENUBREAK
#define MF_MENUBREAK 0x0040
#endif
#ifndef MF_UNHILITE
#define MF_UNHILITE 0x0000
#endif
#ifndef MF_HILITE
#define MF_HILITE 0x0080
#endif
#ifndef MF_SYSMENU
#define MF_SYSMENU 0x2000
#endif
#ifndef MF_HELP
#define MF_HELP 0x4000
#endif
#ifndef MF_MOUSESELECT
#define MF_MOUSESELECT 0x8000
#endif
#ifndef MF_END
// Marks the last item of a menu level in a menu template. It has the value of MF_HILITE and
// MF_CHANGE, so it keeps this meaning only while a template is being read.
#define MF_END 0x0080
#endif

// ---- Accelerator table flags -------------------------------------------------
#ifndef FVIRTKEY
#define FVIRTKEY 0x01
#endif
#ifndef FNOINVERT
#define FNOINVERT 0x02
#endif
#ifndef FSHIFT
#define FSHIFT 0x04
#endif
#ifndef FCONTROL
#define FCONTROL 0x08
#endif
#ifndef FALT
#define FALT 0x10
#endif

// ---- Virtual keys (accelerators and keyboard messages) -----------------------
#ifndef VK_LBUTTON
#define VK_LBUTTON 0x01
#endif
#ifndef VK_RBUTTON
#define VK_RBUTTON 0x02
#endif
#ifndef VK_CANCEL
#define VK_CANCEL 0x03
#endif
#ifndef VK_MBUTTON
#define VK_MBUTTON 0x04
#endif
#ifndef VK_BACK
#define VK_BACK 0x08
#endif
#ifndef VK_TAB
#define VK_TAB 0x09
#endif
#ifndef VK_CLEAR
#define VK_CLEAR 0x0C
#endif
#ifndef VK_RETURN
#define VK_RETURN 0x0D
#endif
#ifndef VK_SHIFT
#define VK_SHIFT 0x10
#endif
#ifndef VK_CONTROL
#define VK_CONTROL 0x11
#endif
#ifndef VK_MENU
// The Alt key.
#define VK_MENU 0x12
#endif
#ifndef VK_PAUSE
#define VK_PAUSE 0x13
#endif
#ifndef VK_CAPITAL
#define VK_CAPITAL 0x14
#endif
#ifndef VK_ESCAPE
#define VK_ESCAPE 0x1B
#endif
#ifndef VK_SPACE
#define VK_SPACE 0x20
#endif
#ifndef VK_PRIOR
#define VK_PRIOR 0x21
#endif
#ifndef VK_NEXT
#define VK_NEXT 0x22
#endif
#ifndef VK_END
#define VK_END 0x23
#endif
#ifndef VK_HOME
#define VK_HOME 0x24
#endif
#ifndef VK_LEFT
#define VK_LEFT 0x25
#endif
#ifndef VK_UP
#define VK_UP 0x26
#endif
#ifndef VK_RIGHT
#define VK_RIGHT 0x27
#endif
#ifndef VK_DOWN
#define VK_DOWN 0x28
#endif
#ifndef VK_SELECT
#define VK_SELECT 0x29
#endif
#ifndef VK_PRINT
#define VK_PRINT 0x2A
#endif
#ifndef VK_EXECUTE
#define VK_EXECUTE 0x2B
#endif
#ifndef VK_SNAPSHOT
#define VK_SNAPSHOT 0x2C
#endif
#ifndef VK_INSERT
#define VK_INSERT 0x2D
#endif
#ifndef VK_DELETE
// Virtual keys are not characters: 0x2E is also the code of a full stop, and VK_LEFT, 0x25, that
// of a percent sign. An accelerator needs FVIRTKEY to tell the two apart.
#define VK_DELETE 0x2E
#endif
#ifndef VK_HELP
#define VK_HELP 0x2F
#endif
#ifndef VK_NUMPAD0
#define VK_NUMPAD0 0x60
#endif
#ifndef VK_NUMPAD1
// user_screen.h stops at VK_NUMPAD0; the other digits get their names here. They run on in order,
// so digit n is VK_NUMPAD0 + n: 7 gives 0x67.
#define VK_NUMPAD1 0x61
#endif
#ifndef VK_NUMPAD2
#define VK_NUMPAD2 0x62
#endif
#ifndef VK_NUMPAD3
#define VK_NUMPAD3 0x63
#endif
#ifndef VK_NUMPAD4
#define VK_NUMPAD4 0x64
#endif
#ifndef VK_NUMPAD5
#define VK_NUMPAD5 0x65
#endif
#ifndef VK_NUMPAD6
#define VK_NUMPAD6 0x66
#endif
#ifndef VK_NUMPAD7
#define VK_NUMPAD7 0x67
#endif
#ifndef VK_NUMPAD8
#define VK_NUMPAD8 0x68
#endif
#ifndef VK_NUMPAD9
#define VK_NUMPAD9 0x69
#endif
#ifndef VK_MULTIPLY
#define VK_MULTIPLY 0x6A
#endif
#ifndef VK_ADD
#define VK_ADD 0x6B
#endif
#ifndef VK_SEPARATOR
#define VK_SEPARATOR 0x6C
#endif
#ifndef VK_SUBTRACT
#define VK_SUBTRACT 0x6D
#endif
#ifndef VK_DECIMAL
#define VK_DECIMAL 0x6E
#endif
#ifndef VK_DIVIDE
#define VK_DIVIDE 0x6F
#endif
#ifndef VK_F1
#define VK_F1 0x70
#endif
#ifndef VK_F2
#define VK_F2 0x71
#endif
#ifndef VK_F3
#define VK_F3 0x72
#endif
#ifndef VK_F4
#define VK_F4 0x73
#endif
#ifndef VK_F5
#define VK_F5 0x74
#endif
#ifndef VK_F6
#define VK_F6 0x75
#endif
#ifndef VK_F7
#define VK_F7 0x76
#endif
#ifndef VK_F8
#define VK_F8 0x77
#endif
#ifndef VK_F9
#define VK_F9 0x78
#endif
#ifndef VK_F10
#define VK_F10 0x79
#endif
#ifndef VK_F11
#define VK_F11 0x7A
#endif
#ifndef VK_F12
#define VK_F12 0x7B
#endif
#ifndef VK_F13
// user_screen.h names the function keys up to VK_F12 and these continue the run, so key Fn is
// VK_F1 + n - 1: F13 gives 0x70 + 12 = 0x7C.
#define VK_F13 0x7C
#endif
#ifndef VK_F14
#define VK_F14 0x7D
#endif
#ifndef VK_F15
#define VK_F15 0x7E
#endif
#ifndef VK_F16
#define VK_F16 0x7F
#endif
#ifndef VK_NUMLOCK
#define VK_NUMLOCK 0x90
#endif
#ifndef VK_SCROLL
#define VK_SCROLL 0x91
#endif

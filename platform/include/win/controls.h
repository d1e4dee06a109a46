// The standard controls and the dialog manager of USER: the messages,
// notifications and records of buttons, edits, statics, list boxes, combo
// boxes and scroll bars, the owner-draw protocol, and the dialog calls.
// The controls' styles are in win/styles.h.
#pragma once

#include "win/types.h"

// Only the pointer parameter of IsDialogMessage names this type, so the incomplete declaration is
// enough; code that reads a message's fields needs the full definition.
struct MSG;

// ---- Messages of controls and dialogs ---------------------------------------
#define WM_CTLCOLOR 0x0019
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_COMPAREITEM 0x0039
#define WM_GETDLGCODE 0x0087
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// ---- Buttons ------------------------------------------------------------------
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
// Button, static, edit, list box, combo box and dialog messages all count from WM_USER, so a
// number has a meaning only together with the class of the window it is sent to. WM_USER + 1 is
// BM_SETCHECK to a button, EM_SETSEL to an edit, LB_ADDSTRING to a list box and DM_SETDEFID to a
// dialog.
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2

// ---- Statics --------------------------------------------------------------------
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// ---- Edits ----------------------------------------------------------------------
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
// The offsets have gaps (5 and 7 are not defined here), so a number cannot be worked out from its
// place in the list.
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETTABSTOPS (WM_USER + 27)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)
#define EM_GETPASSWORDCHAR (WM_USER + 34)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
// EN_ERRSPACE and EN_MAXTEXT share the high byte 05 and differ only in the low one, so a handler
// must compare the whole word.
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// ---- List boxes -------------------------------------------------------------------
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETTABSTOPS (WM_USER + 19)
#define LB_GETHORIZONTALEXTENT (WM_USER + 20)
#define LB_SETHORIZONTALEXTENT (WM_USER + 21)
#define LB_SETCOLUMNWIDTH (WM_USER + 22)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SELITEMRANGE (WM_USER + 28)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)
#define LB_SETITEMHEIGHT (WM_USER + 33)
#define LB_GETITEMHEIGHT (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)
#define LB_OKAY 0
// Index 0 is a valid answer and equals LB_OKAY, so failure has to be tested as a negative result.
// Testing for LB_ERR alone after adding a string would miss LB_ERRSPACE.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
// Negative, unlike the other list box codes: an unsigned 16-bit word holds it as 0xFFFE, which
// equals -2 again only after conversion to a signed 16-bit type.
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// LB_DIR's and CB_DIR's attributes: plain files always, unless
// DDL_EXCLUSIVE asks for only the kinds named.
#define DDL_READWRITE 0x0000
// The values up to DDL_ARCHIVE are the DOS attribute bits, the same as _A_RDONLY to _A_ARCH; the
// bits from DDL_POSTMSGS up lie outside the attribute byte and steer the listing itself.
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
// DDL_DRIVES | DDL_EXCLUSIVE (0xC000) lists drives alone, while DDL_DRIVES by itself adds them to
// the plain files.
#define DDL_EXCLUSIVE 0x8000

// ---- Combo boxes --------------------------------------------------------------------
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
// Combo box offsets do not follow the list box ones: adding is + 3 here and + 1 there, so
// LB_ADDSTRING sent to a combo box would arrive as CB_LIMITTEXT.
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_SETITEMHEIGHT (WM_USER + 19)
#define CB_GETITEMHEIGHT (WM_USER + 20)
#define CB_SETEXTENDEDUI (WM_USER + 21)
#define CB_GETEXTENDEDUI (WM_USER + 22)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
// This notification has the value of CB_ERR, not of CB_ERRSPACE, whereas the list box uses -2 for
// both of its names; the two sets cannot stand in for each other.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
// The focus codes are one lower than the list box's: 4 is CBN_KILLFOCUS here but LBN_SETFOCUS
// there, so a shared handler must first know which control sent it.
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---- Owner-draw ----------------------------------------------------------------------
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
// State bits combine and are tested with &, not ==: a selected item that also has the focus gives
// 0x0011.
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// itemID is (UINT)-1 for an empty list or a combo box's empty selection field.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // Check for the empty value before using this as an index to fetch text or data; then there is
  // no item to draw, only the background or focus.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  DWORD itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
// There is no window handle here because a list or combo box can ask while it is still being
// created, in a dialog even before WM_INITDIALOG. The handler answers by filling in itemHeight,
// and itemWidth for a menu item.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  DWORD itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
// Sent as an item goes away, which is the owner's chance to free whatever itemData refers to.
struct DELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  DWORD itemData;
};
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;
// The answer is the order of the two items: negative when the first sorts before the second, 0
// when they are equal, positive when it sorts after.
struct COMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  DWORD itemData1;
  UINT itemID2;
  DWORD itemData2;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;

// ---- Dialogs ------------------------------------------------------------------------
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS, so a control cannot ask for one without the other.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// DM_GETDEFID answers with this in the high word and the id in the low one, so default button 1
// gives 0x534B0001, and a result of 0 means there is no default button.
#define DC_HASDEFID 0x534B

// A dialog's window words: the result of a message, its procedure, the
// program's own long.
#define DWL_MSGRESULT 0
// These are byte offsets of four-byte slots, so the three fill bytes 0 to 11 of the DLGWINDOWEXTRA
// bytes. A private dialog class must reserve at least those 30 and place its own extra bytes after
// them.
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

// The procedure returns TRUE for a message it handled and FALSE to leave it to the default
// handling. It must not call DefDlgProc, which calls the dialog procedure itself and would
// recurse.
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialogs from a template resource of the instance (by name or number) or
// from template bytes in memory. The modal forms return EndDialog's value,
// or -1 when the dialog cannot be made.
int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
// The parameter reaches the procedure as the lParam of WM_INITDIALOG.
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc);
int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc, LPARAM param);
// A modeless dialog: the call returns at once, the program's own message loop must pass messages
// to IsDialogMessage for keyboard handling, and the dialog is closed with DestroyWindow, not
// EndDialog.
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// Takes a pointer to the template bytes, where the modal DialogBoxIndirect takes a global memory
// handle.
HWND CreateDialogIndirect(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc,
                               LPARAM param);
// Procedures of another type are taken as they are (as MakeProcInstance's
// result, cast by the program).
template <typename R, typename... A>
inline int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, R (*proc)(A...)) {
  // The cast gives exactly DLGPROC, for which overload resolution prefers the plain function, so
  // this does not call itself. It also silences the compiler about a procedure whose parameters do
  // not match.
  return DialogBox(instance, name, owner, reinterpret_cast<DLGPROC>(proc));
}
template <typename R, typename... A>
inline int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, R (*proc)(A...), LPARAM param) {
  return DialogBoxParam(instance, name, owner, reinterpret_cast<DLGPROC>(proc), param);
}
template <typename R, typename... A>
inline HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, R (*proc)(A...)) {
  return CreateDialog(instance, name, owner, reinterpret_cast<DLGPROC>(proc));
}
template <typename R, typename... A>
inline HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, R (*proc)(A...), LPARAM param) {
  // The Indirect forms have no such template, so a procedure of another type needs an explicit
  // cast there.
  return CreateDialogParam(instance, name, owner, reinterpret_cast<DLGPROC>(proc), param);
}
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Sets the flag that ends a modal dialog once the procedure returns.
BOOL EndDialog(HWND dialog, int result);
// TRUE means the message has been dealt with; translating or dispatching it again would process it
// twice.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// The number the item's text starts with (after blanks, a '-' when
// signed); *translated is FALSE (and 0 returned) when there is none or it
// does not fit 16 bits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks one button and clears the others from first to last, so a group's ids must be consecutive
// and no unrelated button may lie between them.
void CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Converts dialog units to pixels in place, horizontally by quarters and vertically by eighths of
// the dialog's base units. With a base of 8 by 16, a right edge of 40 becomes 80 and a bottom of
// 16 becomes 32.
void MapDialogRect(HWND dialog, LPRECT rect);

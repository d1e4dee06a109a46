// DefDlgProc and the dialog class: the dialog procedure sees each message
// first (its procedure is in the window words at DWL_DLGPROC, in place
// before WM_NCCREATE); what it leaves (returns FALSE) gets the dialog's
// defaults: colours (WM_CTLCOLOR, the background), Esc and the close box as
// IDCANCEL, the default button (DM_GETDEFID/DM_SETDEFID), WM_NEXTDLGCTL,
// the focus kept across deactivation, the font.
#include <algorithm>
#include <map>

#include "core/subsystems.h"
#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"

namespace win16::user::dialogs {
namespace {

// Holds each dialog's record from WM_NCCREATE to WM_NCDESTROY. FindDialog hands out shared
// pointers, so a record in use outlives its erasure here.
std::map<HWND, std::shared_ptr<Dialog>>& Dialogs() {
  static std::map<HWND, std::shared_ptr<Dialog>> dialogs;
  return dialogs;
}

// The window word wins, so a procedure a program stores at DWL_DLGPROC takes over from the next
// message; a zero there falls back to the one given at creation.
DLGPROC ProcOf(HWND hwnd, const Dialog& d) {
  LONG number = GetWindowLong(hwnd, DWL_DLGPROC);
  if (number) return reinterpret_cast<DLGPROC>(ProcFromLong(number));
  return d.proc;
}

// For these messages the procedure's return value is itself the answer, such as the brush for
// WM_CTLCOLOR; for others it only says handled, and the answer is in DWL_MSGRESULT.
bool ReturnsItsValue(UINT msg) {
  return msg == WM_CTLCOLOR || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM ||
         msg == WM_INITDIALOG || msg == 0x0037 /* WM_QUERYDRAGICON */;
}

HWND FirstDefault(HWND hwnd) {
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if ((SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) return c;
  return 0;
}

// The old default loses its look before the new one gets it. Each control is asked for its code
// first, so an id that belongs to an edit control, or to none, is stored but restyles nothing.
void SetDefault(HWND hwnd, Dialog& d, int id) {
  HWND old = d.def_id ? GetDlgItem(hwnd, d.def_id) : FirstDefault(hwnd);
  if (old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  d.def_id = id;
  HWND now = GetDlgItem(hwnd, id);
  if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT Default(HWND hwnd, Dialog& d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CTLCOLOR:
      return controls::DefaultControlColors(HDC(wParam), int(HIWORD(lParam)));
    case WM_ERASEBKGND: {
      HDC hdc = HDC(wParam);
      // Sent as a message so that the dialog procedure can choose the background brush.
      HBRUSH brush = HBRUSH(SendMessage(hwnd, WM_CTLCOLOR, wParam, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
      if (!brush) brush = controls::DefaultControlColors(hdc, CTLCOLOR_DLG);
      RECT r = controls::ClientRect(hwnd);
      FillRect(hdc, &r, brush);
      return 1;
    }
    case WM_CLOSE:
      // Destroys nothing: the procedure gets WM_COMMAND with IDCANCEL and has to end the dialog
      // itself, and a disabled Cancel button refuses with a beep.
      PressButton(hwnd, IDCANCEL);
      return 0;
    case DM_GETDEFID: {
      if (d.def_id) return MAKELRESULT(WORD(d.def_id), DC_HASDEFID);
      HWND first = FirstDefault(hwnd);
      return first ? MAKELRESULT(controls::ControlId(first), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      SetDefault(hwnd, d, int(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      // A nonzero low word means wParam is the control itself; otherwise wParam gives the
      // direction, nonzero for backwards.
      HWND to = LOWORD(lParam) ? HWND(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (to) FocusControl(hwnd, to);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(hwnd, f)) d.saved_focus = f;
        return 0;
      }
      [[fallthrough]];
    case WM_SETFOCUS: {
      // The saved control may have been destroyed meanwhile; then the first tab stop is taken.
      HWND to = d.saved_focus && IsWindow(d.saved_focus) && IsChild(hwnd, d.saved_focus) ? d.saved_focus
                                                                                         : GetNextDlgTabItem(hwnd, 0, FALSE);
      HWND f = GetFocus();
      if (to && !(f && IsChild(hwnd, f))) {
        // A plain SetFocus does not touch an edit's selection, where FocusControl would select the
        // whole text.
        if (to == d.saved_focus)
          SetFocus(to);
        else
          FocusControl(hwnd, to);
      }
      return 0;
    }
    case WM_SETFONT:
      d.font = HFONT(wParam);
      return 0;
    case WM_GETFONT:
      return d.font;
    case WM_INITDIALOG:
      return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The procedure and dialog a window being created gets (dialog_create.cpp).
struct Pending {
  DLGPROC proc = nullptr;
  // Tells a dialog expected with a null procedure from none expected.
  bool set = false;
};
Pending& Next() {
  static Pending pending;
  return pending;
}

void Forget() {
  Dialogs().clear();
  Next() = Pending{};
}

void SessionStart() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = &DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);
}

const core::Subsystem kDialogs = [] {
  core::Subsystem part{"DIALOGS", core::kRankUser + 1};
  part.session_start = &SessionStart;
  part.session_end = &Forget;
  return part;
}();
// The comma expression joins the session during static initialization; kDialogs must stand above
// it, as objects in one file are initialized in order.
const bool kJoined = (core::JoinSession(&kDialogs), true);

}  // namespace

void ExpectDialog(DLGPROC proc) {
  Next().proc = proc;
  Next().set = true;
}

std::shared_ptr<Dialog> FindDialog(HWND hwnd) {
  auto it = Dialogs().find(hwnd);
  return it == Dialogs().end() ? nullptr : it->second;
}

}  // namespace win16::user::dialogs

using namespace win16::user::dialogs;

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto d = FindDialog(hwnd);
  if (!d && msg == WM_NCCREATE && Next().set) {
    d = std::make_shared<Dialog>();
    d->proc = Next().proc;
    // Emptied before the procedure first runs, so that a window created from there does not take
    // this dialog's procedure.
    Next() = Pending{};
    Dialogs()[hwnd] = d;
    SetWindowLong(hwnd, DWL_DLGPROC, win16::ProcToLong(reinterpret_cast<FARPROC>(d->proc)));
  }
  if (!d) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (DLGPROC proc = ProcOf(hwnd, *d)) {
    // Without this, a handled message that sets no result would return the one left by an earlier
    // message.
    SetWindowLong(hwnd, DWL_MSGRESULT, 0);
    BOOL handled = proc(hwnd, msg, wParam, lParam);
    // Tested before handled, so the record and an owned font go whatever the procedure returns.
    if (msg == WM_NCDESTROY) {
      if (d->own_font && d->font) DeleteObject(d->font);
      Dialogs().erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (handled) return ReturnsItsValue(msg) ? LRESULT(handled) : LRESULT(GetWindowLong(hwnd, DWL_MSGRESULT));
    // The procedure may have destroyed the dialog and still returned FALSE; the defaults must not
    // run on it then.
    if (!IsWindow(hwnd)) return 0;
  }
  if (msg == WM_NCDESTROY) {
    if (d->own_font && d->font) DeleteObject(d->font);
    Dialogs().erase(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  return Default(hwnd, *d, msg, wParam, lParam);
}

// The default button follows the focus, as Windows' dialogs show it: a push
// button that takes the focus is drawn as the default (and Enter presses
// it), the dialog's own default loses the look meanwhile, and gets it back
// when the focus goes to a control that is not a push button. The
// dialog's default id (DM_GETDEFID) stays what it was.
#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"

namespace win16::user::dialogs {
namespace {

LRESULT Code(HWND c) { return c ? SendMessage(c, WM_GETDLGCODE, 0, 0) : 0; }
bool IsPush(HWND c) { return (Code(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void Look(HWND c, bool as_default) {
  LRESULT code = Code(c);
  if (as_default && (code & DLGC_UNDEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  if (!as_default && (code & DLGC_DEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// The dialog's default id, kept from the template's default button the
// first time the look moves.
int DefaultId(HWND dialog, Dialog& d) {
  if (!d.def_id) {
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID) d.def_id = LOWORD(def);
  }
  return d.def_id;
}

}  // namespace

void PushButtonFocus(HWND button, bool gained, HWND other) {
  HWND dialog = GetParent(button);
  auto d = dialog ? FindDialog(dialog) : nullptr;
  if (!d || !IsPush(button)) return;
  int def_id = DefaultId(dialog, *d);
  if (gained) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (c != button) Look(c, false);
    Look(button, true);
    return;
  }
  if (other && GetParent(other) == dialog && IsPush(other)) return;  // its own focus moves the look
  if (controls::ControlId(button) != def_id) Look(button, false);
  if (HWND def = def_id ? GetDlgItem(dialog, def_id) : 0) Look(def, true);
}

}  // namespace win16::user::dialogs

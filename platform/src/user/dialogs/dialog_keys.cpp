// The keyboard of a dialog (IsDialogMessage): each key first asks the
// control with the focus what it wants (WM_GETDLGCODE with the key and the
// message); what it leaves is the dialog's: Tab and Shift+Tab through the
// tab stops (into a radio group at its checked button), the arrows through
// a group (a radio button reached is clicked), Enter for the push button
// with the focus or the default button (IDOK without one), Esc for
// IDCANCEL (nothing when that button is disabled), and mnemonics: Alt with
// the underlined letter, or the letter alone when the focus takes no
// characters. Other messages of the dialog are translated and dispatched.
#include <cctype>
#include <vector>

#include "user/controls/controls.h"
#include "user/dialogs/dialog.h"

namespace win16::user::dialogs {
namespace {

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

bool Usable(HWND c) { return IsWindowVisible(c) && IsWindowEnabled(c); }

// The direct child of the dialog that holds hwnd (a combo box for its edit).
HWND ItemOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

LRESULT CodeOf(HWND c, MSG* msg) { return c ? SendMessage(c, WM_GETDLGCODE, msg ? msg->wParam : 0, LPARAM(msg)) : 0; }

// A radio group is entered at its checked button.
HWND CheckedInGroup(HWND dialog, HWND c) {
  if (!(CodeOf(c, nullptr) & DLGC_RADIOBUTTON)) return c;
  HWND k = c;
  do {
    if ((CodeOf(k, nullptr) & DLGC_RADIOBUTTON) && SendMessage(k, BM_GETCHECK, 0, 0) && Usable(k)) return k;
    k = GetNextDlgGroupItem(dialog, k, FALSE);
  } while (k && k != c);
  return c;
}

bool Mnemonic(HWND dialog, char key) {
  key = char(toupper((unsigned char)key));
  auto kids = Children(dialog);
  HWND focus = ItemOf(dialog, GetFocus());
  size_t start = 0;
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i] == focus) start = i + 1;
  for (size_t k = 0; k < kids.size(); ++k) {
    HWND c = kids[(start + k) % kids.size()];
    if (!Usable(c)) continue;
    LRESULT code = CodeOf(c, nullptr);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
    if (controls::MnemonicOf(controls::WindowTextOf(c)) != key) continue;
    if (code & DLGC_STATIC) {
      // A label gives the focus to the control after it.
      for (size_t j = 1; j < kids.size(); ++j) {
        HWND next = kids[(start + k + j) % kids.size()];
        if (Usable(next) && (GetWindowLong(next, GWL_STYLE) & WS_TABSTOP)) {
          FocusControl(dialog, next);
          break;
        }
      }
      return true;
    }
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) FocusControl(dialog, c);
    controls::ClickButton(c);
    return true;
  }
  return false;
}

}  // namespace

void FocusControl(HWND dialog, HWND control) {
  (void)dialog;
  SetFocus(control);
  if (CodeOf(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void PressButton(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  if (c && !IsWindowEnabled(c)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(c, BN_CLICKED));
}

}  // namespace win16::user::dialogs

using namespace win16::user::dialogs;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  auto kids = Children(dialog);
  if (kids.empty()) return 0;
  control = ItemOf(dialog, control);
  int n = int(kids.size()), at = -1;
  for (int i = 0; i < n; ++i)
    if (kids[size_t(i)] == control) at = i;
  for (int k = 1; k <= n; ++k) {
    int i = at < 0 ? (previous ? n - k : k - 1) : ((at + (previous ? -k : k)) % n + n) % n;
    HWND c = kids[size_t(i)];
    if (Usable(c) && (GetWindowLong(c, GWL_STYLE) & WS_TABSTOP)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  auto kids = Children(dialog);
  control = ItemOf(dialog, control);
  int n = int(kids.size()), at = -1;
  for (int i = 0; i < n; ++i)
    if (kids[size_t(i)] == control) at = i;
  if (at < 0) return 0;
  int first = at;
  while (first > 0 && !(GetWindowLong(kids[size_t(first)], GWL_STYLE) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < n && !(GetWindowLong(kids[size_t(last)], GWL_STYLE) & WS_GROUP)) ++last;
  int size = last - first;
  for (int k = 1; k < size; ++k) {
    int i = first + ((at - first + (previous ? -k : k)) % size + size) % size;
    if (Usable(kids[size_t(i)])) return kids[size_t(i)];
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (key) {
    LRESULT code = CodeOf(msg->hwnd, msg);
    bool all = (code & DLGC_WANTALLKEYS) != 0;
    if (msg->message == WM_SYSCHAR) {
      if (Mnemonic(dialog, char(msg->wParam))) return TRUE;
    } else if (msg->message == WM_CHAR) {
      if (!all && !(code & DLGC_WANTCHARS) && msg->wParam > ' ') {
        if (!Mnemonic(dialog, char(msg->wParam))) MessageBeep(0);
        return TRUE;
      }
    } else if (!all) {
      HWND focus = GetFocus();
      bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, focus, shift)) FocusControl(dialog, CheckedInGroup(dialog, next));
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          HWND next = GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
          if (next && next != ItemOf(dialog, focus)) {
            FocusControl(dialog, next);
            if (CodeOf(next, nullptr) & DLGC_RADIOBUTTON) win16::user::controls::ClickButton(next);
          }
          return TRUE;
        }
        case VK_RETURN:
        case VK_EXECUTE: {
          HWND item = ItemOf(dialog, focus);
          LRESULT fcode = CodeOf(item, nullptr);
          if (item && (fcode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            PressButton(dialog, GetDlgCtrlID(item));
          } else {
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            PressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
          }
          return TRUE;
        }
        case VK_ESCAPE:
          PressButton(dialog, IDCANCEL);
          return TRUE;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

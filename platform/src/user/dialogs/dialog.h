// The dialog manager as its files see each other: what USER keeps of each
// dialog beside its window words (its font, base units, default button,
// the end of a modal one), and the creation from a template.
#pragma once

#include <memory>
#include <span>

#include "windows.h"

namespace win16::user::dialogs {

// The class of dialogs whose template names none.
inline constexpr const char* kDialogClass = "DIALOG";

struct Dialog {
  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool own_font = false;
  int base_x = 8, base_y = 16;  // pixels for 4 horizontal and 8 vertical dialog units
  int def_id = 0;               // set by DM_SETDEFID; 0 for the template's default push button
  bool ended = false;
  int result = 0;
  HWND saved_focus = 0;
};
std::shared_ptr<Dialog> FindDialog(HWND hwnd);

// Makes a dialog from template bytes: the window (hidden), its controls in
// template order (each measured as it is created, each given the dialog's
// font), WM_SETFONT, WM_INITDIALOG with param, the focus, and showing it
// when the template asks for WS_VISIBLE and show_now is set. 0 when the
// template does not read or a window cannot be made.
HWND CreateFromTemplate(HINSTANCE instance, std::span<const BYTE> bytes, HWND owner, DLGPROC proc, LPARAM param,
                        bool show_now);
// The template resource of an instance, by name or number.
bool FindTemplate(HINSTANCE instance, LPCSTR name, std::span<const BYTE>* bytes, HGLOBAL* block);

// Focus to a control the way the dialog manager moves it: an edit's text
// is selected whole.
void FocusControl(HWND dialog, HWND control);
// Presses the button id as Enter or Esc would: nothing when that control
// is there and disabled.
void PressButton(HWND dialog, int id);

// A push button of a dialog took the focus (gained) or gave it to other:
// the default button's look follows (dialog_default.cpp).
void PushButtonFocus(HWND button, bool gained, HWND other);

// The procedure the next window of a dialog class gets at WM_NCCREATE.
void ExpectDialog(DLGPROC proc);
}  // namespace win16::user::dialogs

namespace win16 {
bool CallModalHook(const ModalWindow& window, int* answer);
}

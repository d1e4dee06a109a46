// The LPR options: the choices of dialog 109 and the suffix they make.
#include "lpr_options.h"

#include "driver_strings.h"
#include "windows.h"

// Turns the user's choice of file type and banner into a path suffix. ChooseLprOptions sets the
// starting choice and points dialog_choice at it, the dialog procedure fills it on OK, and
// LprOptionSuffix then encodes it. The starting values here must match the buttons checked in
// WM_INITDIALOG.
LprOptionChoice InitialLprOptions() {
  LprOptionChoice choice{};
  choice.type_checked[0] = true;
  choice.banner = true;
  return choice;
}

void CheckLprType(LprOptionChoice* choice, WORD id) {
  // An id outside the group clears every button, and the suffix letter then falls back to f.
  for (WORD i = kIdTypeFirst; i <= kIdTypeLast; ++i) choice->type_checked[i - kIdTypeFirst] = i == id;
}

void LprOptionSuffix(const LprOptionChoice& choice, char suffix[4]) {
  char letter = 'f';
  for (int i = 0; i <= kIdTypeLast - kIdTypeFirst; ++i) {
    if (choice.type_checked[i]) {
      // With button 133 checked, index 2 gives p, so the suffix is ":py" with a banner and ":pn"
      // without.
      letter = kLprTypeLetters[i];
      break;
    }
  }
  suffix[0] = ':';
  suffix[1] = letter;
  suffix[2] = choice.banner ? 'y' : 'n';
  suffix[3] = 0;
}

namespace {
constexpr WORD kIdLprOptionsDialog = 109;
constexpr int kCancelled = 0x0C;  // WN_CANCELLED
LprOptionChoice* dialog_choice = nullptr;  // the driver's data: the dialog being shown fills it
}  // namespace

BOOL LPROPTIONS(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, kIdTypeFirst, kIdTypeLast, kIdTypeFirst);
      CheckDlgButton(dialog, kIdBanner, 1);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        // Null unless ChooseLprOptions is running; the dialog then closes without storing
        // anything.
        if (dialog_choice) {
          for (WORD id = kIdTypeFirst; id <= kIdTypeLast; ++id)
            dialog_choice->type_checked[id - kIdTypeFirst] = IsDlgButtonChecked(dialog, id) != 0;
          dialog_choice->banner = IsDlgButtonChecked(dialog, kIdBanner) != 0;
        }
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, kCancelled);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

WORD ChooseLprOptions(LprOptionChoice* choice) {
  *choice = InitialLprOptions();
  // Saved and put back so that a nested call leaves the outer dialog's target intact.
  LprOptionChoice* outer = dialog_choice;
  dialog_choice = choice;
  int result = DialogBoxParam(DriverInstance(), MAKEINTRESOURCE(kIdLprOptionsDialog), GetActiveWindow(),
                              &LPROPTIONS, 0);
  dialog_choice = outer;
  // A dialog that could not be created counts as cancelled too.
  return result == IDOK ? WORD(IDOK) : WORD(kCancelled);
}

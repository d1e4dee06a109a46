// The LPR options: the choices of dialog 109 and the suffix they make.
#include "lpr_options.h"

#include "win/user.h"

LprOptionChoice InitialLprOptions() {
  LprOptionChoice choice{};
  choice.type_checked[0] = true;
  choice.banner = true;
  return choice;
}

void CheckLprType(LprOptionChoice* choice, WORD id) {
  for (WORD i = kIdTypeFirst; i <= kIdTypeLast; ++i) choice->type_checked[i - kIdTypeFirst] = i == id;
}

void LprOptionSuffix(const LprOptionChoice& choice, char suffix[4]) {
  char letter = 'f';
  for (int i = 0; i <= kIdTypeLast - kIdTypeFirst; ++i) {
    if (choice.type_checked[i]) {
      letter = kLprTypeLetters[i];
      break;
    }
  }
  suffix[0] = ':';
  suffix[1] = letter;
  suffix[2] = choice.banner ? 'y' : 'n';
  suffix[3] = 0;
}

WORD ChooseLprOptions(HWND owner, LprOptionChoice* choice) {
  (void)owner;
  *choice = InitialLprOptions();
  return IDOK;
}

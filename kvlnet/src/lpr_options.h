// The LPR options of a connection as dialog 109 ("Vantrel LPR Options")
// holds them: which file type radio button (131 to 138) is checked and
// whether "&Banner page" (1000) is, and the option suffix they give.
#pragma once

#include "win/types.h"

constexpr WORD kIdTypeFirst = 131;  // "&Text file"
constexpr WORD kIdTypeLast = 138;   // "R&aster file"
constexpr WORD kIdBanner = 1000;
constexpr char kLprTypeLetters[] = "flptsdgv";  // by radio button 131 upward

struct LprOptionChoice {
  bool type_checked[kIdTypeLast - kIdTypeFirst + 1];
  bool banner;
};

// The dialog's state when it opens: "&Text file" and the banner checked.
LprOptionChoice InitialLprOptions();
// Checks one radio button of the group (the others are cleared).
void CheckLprType(LprOptionChoice* choice, WORD id);
// ":" + the letter of the first checked type (f when none is) + y or n.
void LprOptionSuffix(const LprOptionChoice& choice, char suffix[4]);

// Asks for the options of a new connection in dialog 109, owned by the
// active window; IDOK with the user's choice, or WN_CANCELLED when the
// user cancels.
WORD ChooseLprOptions(LprOptionChoice* choice);

// LPROPTIONS (export 512): the procedure of dialog 109.
BOOL LPROPTIONS(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The scrambling of passwords stored in [Network] entries. One routine
// serves both directions: scrambling a scrambled text gives the text back.
// Every character of the ANSI code page except the controls round-trips,
// and the stored text never holds the entries' field separator ','.
#pragma once

#include "win/types.h"

constexpr BYTE kScrambleKey = 0x35;

// In place, up to the text's NUL.
void ScramblePassword(LPSTR text);

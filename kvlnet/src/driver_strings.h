// The driver's string table by id, read as LoadString reads a module's
// strings. The texts are those of res/kvlnet.rc.
#pragma once

#include "win/types.h"

constexpr UINT kIdsProfileFile = 126;  // "VANTREL.INI"

// Copies the string into buffer (at most size - 1 characters and a NUL);
// returns the characters copied, 0 for an unknown id.
int LoadDriverString(UINT id, LPSTR buffer, int size);

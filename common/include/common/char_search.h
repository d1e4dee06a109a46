// The character-set search of the hosts-file readers.
#pragma once

#include "win/types.h"

// The first character of text that occurs in set, or NULL when none does
// (an empty set finds nothing; a NULL text or set finds nothing).
LPSTR FindFirstOf(LPSTR text, LPCSTR set);
LPCSTR FindFirstOf(LPCSTR text, LPCSTR set);

// Names across the two sides of a transfer: the longest remote name a host
// takes, the extension translation of the session's name translation list,
// and the unscrambling of an older session file's password.
#pragma once

#include "afx/afxcoll.h"
#include "windows.h"

// Longest remote name of a host type: unix 256; dos and nt 12; vms 78;
// vm 21; every other 31.
int MaxRemoteNameLength(int host_type);

// Copies name into out (size bytes, always ended) and replaces its
// extension (all after the first '.') by the first entry of translations
// that applies: upload (direction 1) entries hold "===>" and match the
// left name without regard to case; download entries hold "<===" and match
// the right name exactly. Entries without a blank on both sides of the
// arrow are passed over. FALSE when out was too small for the result.
BOOL TranslateExtension(LPCSTR name, LPSTR out, int size, int direction, const CStringList& translations);

// The older session form's password: length bytes of source combined with
// the program's table from start index on (0 to 19; a larger index starts
// at its remainder by 20), into destination (size bytes, always ended; the
// result is cut to fit). Its own inverse.
void UnscramblePassword(LPCSTR source, LPSTR destination, int size, int start, int length);

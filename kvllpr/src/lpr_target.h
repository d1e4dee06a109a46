// The LPR printer path as the client reads it: \\host\/lpr:queue, then
// ":" + file type letter + banner letter.
#pragma once

#include "win/types.h"

struct LprJobTarget {
  char host[80];
  char queue[64];
  char type_letter;  // 'f' unless the suffix names another
  BYTE banner;       // 1: J, C and L lines in the control file
};

// banner_only_when_y: the Win32 build sends the banner lines only for 'y';
// the Win16 build unless the letter is 'n'. False for a path with no host,
// no queue, or a queue or type letter that cannot go into a protocol line.
bool ParseLprJobPath(LPCSTR path, bool banner_only_when_y, LprJobTarget* target);

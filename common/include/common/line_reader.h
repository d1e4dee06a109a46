// Reading text files line by line from a DOS file handle of the C run time.
#pragma once

#include "win/types.h"

// Reads the next line of the file into buffer (size bytes, ended with a
// zero byte). A line ends after its LF, which is kept; a CR right before
// the LF is dropped, so "x\r\n" and "x\n" both give "x\n" whether the file
// is open in text or binary mode. A line longer than size - 1 bytes comes
// in pieces; the last line of a file may come without LF. Returns buffer
// when at least one byte was stored, NULL at the end of the file, on a read
// error or when the buffer has no room for a byte.
LPSTR ReadLine(LPSTR buffer, int size, int handle);

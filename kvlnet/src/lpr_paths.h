// LPR printer paths: \\host\/lpr:queue followed, once connected, by the
// option suffix ":" + file type letter + banner letter. The tests that tell
// an LPR path from an NFS one, and the split into host and queue.
#pragma once

#include "win/types.h"

constexpr int kLprPathMax = 63;   // characters, suffix included
constexpr int kLprHostMax = 59;   // characters of the host part read
constexpr int kLprQueueMax = 16;  // characters of the queue name

// "lpr:" (any case) after the first '/' at index 1 or later. Sets the
// driver's LPR test flag to the result.
bool IsLprPath(LPCSTR path);
// The same, but "lpr:" exactly in lower case; the flag is left alone.
bool IsLprConnection(LPCSTR path);
// The most recent result of IsLprPath.
bool LprTestFlag();

// Rewrites the four marker characters after the first '/' as "lpr:", the
// case in which the print path looks for them. False when path is no LPR path.
bool NormaliseLprMarker(LPSTR path);

// Host: from index 2 up to the first '\' at index 2 or later; queue: from 6
// characters after that '\' up to its first ':'. False when there is no
// such '\', the host is empty, or a part does not fit its limit.
struct LprTarget {
  char host[kLprHostMax + 1];
  char queue[kLprQueueMax + 1];
};
bool ParseLprPath(LPCSTR path, LprTarget* target);

// The length of the path without its option suffix (up to the first ':' of
// the queue); the whole length when it has none.
int LprPathWithoutSuffix(LPCSTR path);

// Line-end completion of a text job, block by block: a CR LF or LF CR pair
// passes as it is, a lone LF becomes CR LF and a lone CR LF CR. A block's
// last CR or LF passes alone and the next block starts with its partner
// unless it begins with it. The carry holds that last byte between blocks
// and starts empty for every job.
#pragma once

#include <cstddef>

#include "win/types.h"

struct LineEndCarry {
  BYTE pending = 0;  // CR or LF that ended the last block, 0 when none
};

// Room the output of an n-byte block needs: every byte doubled, and the
// partner of the last block's final byte in front.
constexpr size_t CompletedSize(size_t n) { return 2 * n + 1; }

// Writes the completed block into out (CompletedSize(n) bytes) and returns
// how many bytes it holds.
size_t CompleteLineEnds(const BYTE* in, size_t n, BYTE* out, LineEndCarry& carry);

/*
 * Completes line ends in one pass, looking one byte ahead; the carry settles a line end whose next
 * byte lies in the following block.
 */
#include "line_ends.h"

namespace {

constexpr BYTE kCR = '\r';
constexpr BYTE kLF = '\n';

bool IsLineEnd(BYTE c) { return c == kCR || c == kLF; }
BYTE Partner(BYTE c) { return c == kCR ? kLF : kCR; }

}  // namespace

size_t CompleteLineEnds(const BYTE* in, size_t n, BYTE* out, LineEndCarry& carry) {
  size_t o = 0, i = 0;
  // An empty block must leave the carry pending for the next one.
  if (n == 0) return 0;
  if (carry.pending) {
    BYTE partner = Partner(carry.pending);
    if (in[0] == partner) {
      out[o++] = in[0];
      i = 1;
    } else {
      // Blocks "a LF" and "b" give "a LF" and "CR b"; i stays 0, so the loop still handles b.
      out[o++] = partner;
    }
    carry.pending = 0;
  }
  while (i < n) {
    BYTE c = in[i];
    if (!IsLineEnd(c)) {
      out[o++] = c;
      ++i;
    } else if (i + 1 == n) {
      out[o++] = c;
      carry.pending = c;
      ++i;
    } else if (in[i + 1] == Partner(c)) {
      out[o++] = c;
      out[o++] = in[i + 1];
      i += 2;
    } else {
      out[o++] = Partner(c);
      out[o++] = c;
      ++i;
    }
  }
  return o;
}

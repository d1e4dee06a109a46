/*
 * Tests text byte by byte against set, stopping at the first match.
 */
#include "common/char_search.h"

#include <cstring>

LPCSTR FindFirstOf(LPCSTR text, LPCSTR set) {
  if (!text || !set || !*set) return nullptr;
  // Ends before the NUL, which strchr would match in any set.
  for (; *text; ++text) {
    if (strchr(set, *text)) return text;
  }
  return nullptr;
}

LPSTR FindFirstOf(LPSTR text, LPCSTR set) { return const_cast<LPSTR>(FindFirstOf(static_cast<LPCSTR>(text), set)); }

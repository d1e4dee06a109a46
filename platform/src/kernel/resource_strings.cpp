// LoadString: string tables are blocks of sixteen strings, block id/16 + 1,
// each string a length byte and its characters (no NUL).
#include <algorithm>
#include <cstring>

#include "kernel/resource_data.h"

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax) {
  if (!lpBuffer || nBufferMax <= 0) return 0;
  lpBuffer[0] = 0;
  auto block = win16::resources::FindData(hInstance, MAKEINTRESOURCE(uID / 16 + 1), RT_STRING);
  if (!block) return 0;
  size_t at = 0;
  for (UINT i = 0; i < uID % 16; ++i) {
    if (at >= block->size()) return 0;
    at += 1 + (*block)[at];
  }
  if (at >= block->size()) return 0;
  size_t length = std::min<size_t>((*block)[at], block->size() - at - 1);
  size_t copied = std::min(length, size_t(nBufferMax - 1));
  memcpy(lpBuffer, block->data() + at + 1, copied);
  lpBuffer[copied] = 0;
  return int(copied);
}

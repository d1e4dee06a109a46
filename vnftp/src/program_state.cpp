/*
 * Holds the state that the rest of the program shares, one copy for each thread, and the bounded
 * string copy used for its fixed buffers.
 */
#include "program_state.h"

#include <cstring>

ProgramState& Program() {
  thread_local ProgramState state;
  return state;
}

BOOL CopyBounded(LPSTR buffer, int size, LPCSTR text) {
  if (size <= 0) return FALSE;
  if (!text) text = "";
  size_t length = std::strlen(text);
  size_t n = length < size_t(size - 1) ? length : size_t(size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
  return n == length;
}

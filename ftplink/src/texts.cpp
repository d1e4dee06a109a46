// Bounded copies into the session record and the check of text that goes
// onto the control connection.
#include <cstring>

#include "session.h"

bool CopyBounded(char* dst, size_t dst_size, const char* src) {
  if (dst_size == 0) return false;
  if (!src) src = "";
  size_t length = std::strlen(src);
  if (length >= dst_size) {
    dst[0] = '\0';
    return false;
  }
  std::memcpy(dst, src, length + 1);
  return true;
}

// A CR or LF would end the command early and let the rest be read as a
// command of its own.
bool IsSafeCommandText(const char* text) {
  if (!text) return true;
  for (const char* p = text; *p; ++p)
    if (*p == '\r' || *p == '\n') return false;
  return true;
}

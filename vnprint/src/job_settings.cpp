/*
 * Keeps a per-thread pointer to the current settings, which it does not own, and cuts or checks
 * values bound for them: "offset" into a 4-byte field becomes "off" and returns false.
 */
#include "job_settings.h"

#include <cstring>

namespace {
thread_local JobSettings* current_settings = nullptr;
}

bool CopyField(char* field, size_t size, const char* text, size_t length) {
  if (size == 0) return false;
  size_t n = length < size - 1 ? length : size - 1;
  if (n) std::memcpy(field, text, n);
  field[n] = '\0';
  return n == length;
}

JobSettings* CurrentSettings() { return current_settings; }
void SetCurrentSettings(JobSettings* settings) { current_settings = settings; }

short ProtocolFromFile(short value) {
  if (value == 1 || value == -1) return value;
  return 0;
}

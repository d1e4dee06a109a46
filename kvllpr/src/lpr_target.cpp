// Parsing the LPR printer path.
#include "lpr_target.h"

#include <cstring>

namespace {

// A queue name travels in the command lines: printable, no blank.
bool FitsALine(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (BYTE(text[i]) <= ' ' || BYTE(text[i]) == 0x7F) return false;
  return true;
}

}  // namespace

bool ParseLprJobPath(LPCSTR path, bool banner_only_when_y, LprJobTarget* t) {
  *t = LprJobTarget{};
  t->type_letter = 'f';
  t->banner = 1;
  if (!path || strnlen(path, 2) < 2) return false;
  const char* end = strchr(path + 2, '\\');
  if (!end) return false;
  size_t host_length = size_t(end - (path + 2));
  if (host_length == 0 || host_length >= sizeof t->host || !FitsALine(path + 2, host_length)) return false;
  memcpy(t->host, path + 2, host_length);
  if (strnlen(end, 6) < 6) return false;
  const char* queue = end + 6;
  size_t queue_length = strcspn(queue, ":");
  if (queue_length == 0 || queue_length >= sizeof t->queue || !FitsALine(queue, queue_length)) return false;
  memcpy(t->queue, queue, queue_length);
  if (queue[queue_length] != ':') return true;
  const char* suffix = queue + queue_length + 1;
  if (suffix[0]) {
    // The type letter starts a control file line: a lower-case letter only.
    if (suffix[0] < 'a' || suffix[0] > 'z') return false;
    t->type_letter = suffix[0];
    char banner = suffix[1];
    t->banner = banner_only_when_y ? banner == 'y' : banner != 'n';
  }
  return true;
}

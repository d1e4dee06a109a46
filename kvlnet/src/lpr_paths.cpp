// LPR printer path tests and parsing.
#include "lpr_paths.h"

#include <strings.h>

#include <cstring>

namespace {

bool lpr_test_flag = false;  // the driver's data: the last IsLprPath result

// The index of the first '/' at index 1 or later, -1 when there is none.
int MarkerSlash(LPCSTR path) {
  if (!path || !path[0]) return -1;
  const char* slash = strchr(path + 1, '/');
  return slash ? int(slash - path) : -1;
}

// The index of the '\' that ends the host, -1 when there is none.
int HostEnd(LPCSTR path) {
  if (!path || strnlen(path, 2) < 2) return -1;
  const char* end = strchr(path + 2, '\\');
  return end ? int(end - path) : -1;
}

}  // namespace

bool IsLprPath(LPCSTR path) {
  int slash = MarkerSlash(path);
  lpr_test_flag = slash >= 0 && strncasecmp(path + slash + 1, "lpr:", 4) == 0;
  return lpr_test_flag;
}

bool IsLprConnection(LPCSTR path) {
  int slash = MarkerSlash(path);
  return slash >= 0 && strncmp(path + slash + 1, "lpr:", 4) == 0;
}

bool LprTestFlag() { return lpr_test_flag; }

bool NormaliseLprMarker(LPSTR path) {
  int slash = MarkerSlash(path);
  if (slash < 0 || strncasecmp(path + slash + 1, "lpr:", 4) != 0) return false;
  memcpy(path + slash + 1, "lpr:", 4);
  return true;
}

bool ParseLprPath(LPCSTR path, LprTarget* target) {
  int end = HostEnd(path);
  if (end < 0 || !target) return false;
  int host_length = end - 2;
  if (host_length <= 0 || host_length > kLprHostMax) return false;
  memcpy(target->host, path + 2, size_t(host_length));
  target->host[host_length] = 0;
  // The queue starts after "\/lpr:".
  if (strnlen(path + end, 6) < 6) return false;
  const char* queue = path + end + 6;
  size_t queue_length = strcspn(queue, ":");
  if (queue_length == 0 || queue_length > size_t(kLprQueueMax)) return false;
  memcpy(target->queue, queue, queue_length);
  target->queue[queue_length] = 0;
  return true;
}

int LprPathWithoutSuffix(LPCSTR path) {
  int end = HostEnd(path);
  int length = int(strlen(path));
  if (end < 0 || length < end + 6) return length;
  const char* colon = strchr(path + end + 6, ':');
  return colon ? int(colon - path) : length;
}

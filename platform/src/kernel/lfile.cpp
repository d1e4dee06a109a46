// The Windows file calls (_lopen, _lcreat, _lread, ...) over the DOS file
// handle table, always in binary mode. HFILE_ERROR reports a failure.
#include "dos/files.h"
#include "win/kernel.h"

using namespace win16::dos;

namespace {

constexpr UINT kReadError = static_cast<UINT>(HFILE_ERROR);

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
  if (!path) return HFILE_ERROR;
  OpenRequest request;
  request.access = mode & 0x3;
  request.share = mode & 0x70;
  int handle = OpenHandle(path, request, nullptr);
  return handle < 0 ? HFILE_ERROR : static_cast<HFILE>(handle);
}

// attribute: 0 normal, 1 read-only (the handle still writes), 2 hidden, 4 system.
HFILE _lcreat(LPCSTR path, int attribute) {
  if (!path) return HFILE_ERROR;
  OpenRequest request;
  request.access = kAccessReadWrite;
  request.create = true;
  request.truncate = true;
  request.read_only = (attribute & 1) != 0;
  int handle = OpenHandle(path, request, nullptr);
  return handle < 0 ? HFILE_ERROR : static_cast<HFILE>(handle);
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  long n = ReadHandle(file, buffer, count, nullptr);
  return n < 0 ? kReadError : static_cast<UINT>(n);
}

// Writing no bytes cuts (or extends) the file at the current position, as
// DOS does.
UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  if (count == 0) return TruncateHandle(file, nullptr) ? 0 : kReadError;
  long n = WriteHandle(file, buffer, count, nullptr);
  return n < 0 ? kReadError : static_cast<UINT>(n);
}

LONG _hread(HFILE file, void* buffer, LONG count) {
  if (count < 0) return -1;
  // A read stops short only at the end of the file.
  char* out = static_cast<char*>(buffer);
  LONG total = 0;
  while (total < count) {
    long n = ReadHandle(file, out + total, static_cast<size_t>(count - total), nullptr);
    if (n < 0) return total > 0 ? total : -1;
    if (n == 0) break;
    total += static_cast<LONG>(n);
  }
  return total;
}

LONG _hwrite(HFILE file, const void* buffer, LONG count) {
  if (count < 0) return -1;
  if (count == 0) return TruncateHandle(file, nullptr) ? 0 : -1;
  long n = WriteHandle(file, buffer, static_cast<size_t>(count), nullptr);
  return n < 0 ? -1 : static_cast<LONG>(n);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  long at = SeekHandle(file, offset, origin, nullptr);
  return at < 0 ? -1 : static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) { return CloseHandle(file, nullptr) ? 0 : HFILE_ERROR; }

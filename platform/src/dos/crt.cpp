// The C run time's calls on file handles, over the DOS handle table.
#include <algorithm>

#include "dos/files.h"
#include "dos/paths.h"
#include "win/dosrt.h"

using namespace win16::dos;

namespace {

// Gives programs C-style handle calls by passing them to the handle layer and translating the
// results. A failed call leaves a DOS error code, which FailErrno turns into errno and a return of
// -1; a few cases set errno directly or swap the code first. _open and _creat are _sopen with some
// arguments fixed, and _tell is a seek by zero.
int FailErrno(int dos_error) {
  errno = ErrnoFromDosError(dos_error);
  return -1;
}

}  // namespace

int _sopen(const char* path, int oflag, int shflag, int pmode) {
  if (!path) return FailErrno(kErrorFileNotFound);
  OpenRequest request;
  request.access = oflag & 3;
  // Access 0, 1 and 2 are reading, writing and both; 3 names no mode.
  if (request.access == 3 || (oflag & _O_TEXT && oflag & _O_BINARY)) {
    errno = EINVAL;
    return -1;
  }
  request.share = shflag;
  request.create = (oflag & _O_CREAT) != 0;
  request.exclusive = (oflag & _O_EXCL) != 0;
  request.truncate = (oflag & _O_TRUNC) != 0;
  request.append = (oflag & _O_APPEND) != 0;
  // Text mode is the default: it is off only when _O_BINARY is given.
  request.text = (oflag & _O_BINARY) == 0;
  request.read_only = !(pmode & _S_IWRITE);
  int error = 0;
  int handle = OpenHandle(path, request, &error);
  if (handle < 0) {
    if (error == kErrorInvalidAccess) {
      errno = EINVAL;
      return -1;
    }
    return FailErrno(error);
  }
  return handle;
}

int _open(const char* path, int oflag, int pmode) { return _sopen(path, oflag, _SH_COMPAT, pmode); }

int _creat(const char* path, int pmode) { return _sopen(path, _O_WRONLY | _O_CREAT | _O_TRUNC, _SH_COMPAT, pmode); }

int _read(int handle, void* buffer, unsigned int count) {
  int error = 0;
  // The result is an int, so a larger count is cut to the most it can report.
  if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
  long n = ReadHandle(handle, buffer, count, &error);
  // A refused access is reported as a bad handle, here and in _write.
  if (n < 0) return FailErrno(error == kErrorAccessDenied ? kErrorInvalidHandle : error);
  return static_cast<int>(n);
}

int _write(int handle, const void* buffer, unsigned int count) {
  int error = 0;
  if (count == 0) {
    // Nothing to write; the handle must still be valid.
    if (HostDescriptor(handle) < 0 && SeekHandle(handle, 0, SEEK_CUR, &error) < 0) return FailErrno(kErrorInvalidHandle);
    return 0;
  }
  if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
  long n = WriteHandle(handle, buffer, count, &error);
  if (n < 0) return FailErrno(error == kErrorAccessDenied ? kErrorInvalidHandle : error);
  return static_cast<int>(n);
}

LONG _lseek(int handle, LONG offset, int origin) {
  int error = 0;
  long at = SeekHandle(handle, offset, origin, &error);
  if (at < 0) return FailErrno(error);
  return static_cast<LONG>(at);
}

LONG _tell(int handle) { return _lseek(handle, 0, SEEK_CUR); }

// A host file beyond 2 GB shows as 2 GB - 1, the most DOS can tell.
LONG _filelength(int handle) {
  int error = 0;
  long n = HandleLength(handle, &error);
  if (n < 0) return FailErrno(error);
  return static_cast<LONG>(std::min<long>(n, 0x7FFFFFFF));
}

int _close(int handle) {
  int error = 0;
  if (!CloseHandle(handle, &error)) return FailErrno(error);
  return 0;
}

int _eof(int handle) {
  int error = 0;
  // Negative means failure; any other answer goes back unchanged.
  int r = HandleAtEnd(handle, &error);
  if (r < 0) return FailErrno(error);
  return r;
}

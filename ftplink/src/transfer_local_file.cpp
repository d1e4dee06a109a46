// The transfer's local file, through the C run time's shared open: a
// download writes it alone, an upload reads it while others may only read.
#include "win/dosrt.h"

#include "data_side.h"

namespace {

FtpResult OpenFailure(int error) {
  switch (error) {
    case EMFILE:
      return FTPERR_TOO_MANY_FILES;
    case ENOENT:
      return FTPERR_FILE_NOT_FOUND;
    case EACCES:
      return FTPERR_ACCESS_DENIED;
    default:
      return FTPERR_OPEN_FAILED;
  }
}

}  // namespace

FtpResult OpenLocalFile(FtpSession* s, const char* name, bool for_writing) {
  CloseLocalFile(s);
  errno = 0;
  int handle = for_writing
                   ? _sopen(name, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE)
                   : _sopen(name, _O_RDONLY | _O_BINARY, _SH_DENYWR);
  if (handle < 0) return OpenFailure(errno);
  if (handle == 0 || handle > 0xFFFF) {
    // Not a handle the record can keep.
    _close(handle);
    return FTPERR_OPEN_FAILED;
  }
  s->local_file = WORD(handle);
  return 0;
}

void CloseLocalFile(FtpSession* s) {
  if (!s->local_file) return;
  _lseek(s->local_file, 0, SEEK_END);
  _close(s->local_file);
  s->local_file = 0;
}

bool IsConsoleName(const char* name) { return lstrcmpi(name, "con") == 0 || lstrcmpi(name, "con.") == 0; }

// The asynchronous download (RETR) into a local file.
#include <cstring>

#include "win/dosrt.h"

#include "data_side.h"

namespace {

// Writes what one read brought; 0 or the local write failure.
FtpResult WriteChunk(FtpSession* s, int length) {
  int written = _write(s->local_file, s->transfer_buffer, unsigned(length));
  if (written == length) return 0;
  if (written >= 0 || errno == ENOSPC) return FTPERR_DISK_FULL;
  return FTPERR_LOCAL_WRITE;
}

enum class Read { Full, WouldBlock, Ended, Failed };

// Fills the transfer buffer from the data socket as far as it goes now;
// every byte read is counted.
Read FillBuffer(FtpSession* s, int* filled) {
  *filled = 0;
  while (*filled < FTP_TRANSFER_SIZE) {
    int n = recv(s->data_socket, s->transfer_buffer + *filled, FTP_TRANSFER_SIZE - *filled, 0);
    if (n > 0) {
      *filled += n;
      s->byte_count += DWORD(n);
      continue;
    }
    if (n == 0) return Read::Ended;
    return WSAGetLastError() == WSAEWOULDBLOCK ? Read::WouldBlock : Read::Failed;
  }
  return Read::Full;
}

// The local file is created (or truncated) only once the server has
// accepted the RETR. Its name is made whole now, so that a change of the
// current directory meanwhile cannot put the file elsewhere; a name that
// cannot be made whole is kept as given (its open reports the failure).
void KeepLocalName(FtpSession* s, const char* local) {
  OFSTRUCT where = {};
  bool whole = OpenFile(local, &where, OF_PARSE | OF_CREATE) != HFILE_ERROR &&
               std::strlen(where.szPathName) < OFS_MAXPATHNAME - 1;
  CopyBounded(s->local_name, sizeof s->local_name, whole ? where.szPathName : local);
}

}  // namespace

BOOL ASYNCFTPRECVFILE(FtpHandle h, LPCSTR remote, LPCSTR local, int type, HWND hwnd, UINT msg) {
  FtpSession* s = BeginTransferCall(h, local, remote, hwnd, msg);
  if (!s) return TRUE;
  FtpResult r = SetTransferType(s, type);
  if (r == 0) {
    s->busy_mark = 1;
    s->command_state = FTPCMD_RETR;
    s->byte_count = 0;
    s->start_tick = 0;
    s->upload_result = 0;
    CopyBounded(s->argument_text, sizeof s->argument_text, remote);
    KeepLocalName(s, local);
    StartInactivityTimer(s);
    r = StartDataConnection(s);
  }
  if (r != 0) FailTransfer(s, r, 0, false);
  return TRUE;
}

void DownloadChunk(FtpSession* s, WORD event, WORD) {
  if (!s->busy_mark || !(event & (FD_READ | FD_CLOSE))) return;
  if (s->abort_mark) return;
  if (s->data_socket == INVALID_SOCKET) {
    FailTransfer(s, FTPERR_DATA_BUSY, 0, true);
    return;
  }
  if (!s->local_file) return;  // the data waits for the server's 1xx
  if (s->start_tick == 0) s->start_tick = Now();
  if (s->data_event_mask) PauseDataNotices(s);
  // After the server's close everything left is read at once; otherwise
  // a bounded amount, so that the program's messages keep moving.
  bool closing = event & FD_CLOSE;
  DWORD moved = 0;
  for (;;) {
    int filled = 0;
    Read outcome = FillBuffer(s, &filled);
    if (filled > 0) {
      if (FtpResult r = WriteChunk(s, filled)) {
        FailTransfer(s, r, 0, true);
        return;
      }
      moved += DWORD(filled);
    }
    switch (outcome) {
      case Read::Ended:
        OnDataEnded(s);
        return;
      case Read::Failed:
        FailTransfer(s, FTPERR_DATA_RECV, 0, true);
        return;
      case Read::Full:
        if (closing || moved < kEventBudget) continue;
        [[fallthrough]];
      case Read::WouldBlock:
        if (!SelectDataRetrying(s, FD_READ | FD_CLOSE)) FailTransfer(s, FTPERR_ASYNC_SELECT, 0, true);
        return;
    }
  }
}

// The asynchronous upload (STOR) and append (APPE) of a local file.
#include "win/dosrt.h"

#include "data_side.h"

namespace {

BOOL StartUpload(FtpHandle h, LPCSTR local, LPCSTR remote, int type, HWND hwnd, UINT msg, int command) {
  FtpSession* s = BeginTransferCall(h, local, remote, hwnd, msg);
  if (!s) return TRUE;
  // A file that cannot be read costs the server nothing.
  FtpResult r = OpenLocalFile(s, local, false);
  if (r == 0) r = SetTransferType(s, type);
  if (r == 0) {
    s->command_state = int16_t(command);
    s->byte_count = 0;
    s->start_tick = 0;
    s->busy_mark = 0;
    s->reply_counter = 0;
    s->upload_result = 0;
    CopyBounded(s->argument_text, sizeof s->argument_text, remote);
    StartInactivityTimer(s);
    r = StartDataConnection(s);
  }
  if (r != 0) FailTransfer(s, r, 0, false);
  return TRUE;
}

// The upload's own end (all sent, or a local or socket failure): the
// statistics, the local file closed, and the data connection ended
// gracefully so that the server always sees the end of the data. The final
// reply then completes it.
void EndUpload(FtpSession* s, FtpResult result, bool peer_closed) {
  FreezeTransferTime(s);
  SendStatistics(s);
  CloseLocalFile(s);
  s->start_tick = 0;
  s->upload_result = WORD(result);
  s->busy_mark = 0;
  if (s->data_socket == INVALID_SOCKET || peer_closed) {
    // Nothing more will come from a socket the server has closed.
    OnDataEnded(s);
    return;
  }
  s->data_state = FTPSOCK_FINISHED;
  CloseDataSocket(s);
}

}  // namespace

BOOL ASYNCFTPSENDFILE(FtpHandle h, LPCSTR local, LPCSTR remote, int type, HWND hwnd, UINT msg) {
  return StartUpload(h, local, remote, type, hwnd, msg, FTPCMD_STOR);
}

BOOL ASYNCFTPAPPENDFILE(FtpHandle h, LPCSTR local, LPCSTR remote, int type, HWND hwnd, UINT msg) {
  return StartUpload(h, local, remote, type, hwnd, msg, FTPCMD_APPE);
}

void UploadChunk(FtpSession* s, WORD event, WORD) {
  if (s->busy_mark) return;  // the handler is already running
  if (s->abort_mark) return;
  if (event & FD_CLOSE) {
    EndUpload(s, FTPERR_DATA_CLOSED, true);
    return;
  }
  if (!(event & FD_WRITE)) return;
  if (!(s->transfer_flags & FTPXFER_PRELIMINARY)) return;  // the data waits for the server's 1xx
  if (s->data_socket == INVALID_SOCKET) {
    EndUpload(s, FTPERR_DATA_BUSY, true);
    return;
  }
  s->busy_mark = 1;
  if (s->start_tick == 0) s->start_tick = Now();

  DWORD moved = 0;
  while (moved < kEventBudget) {
    int length = _read(s->local_file, s->transfer_buffer, FTP_TRANSFER_SIZE);
    if (length < 0) {
      EndUpload(s, FTPERR_LOCAL_READ, false);
      return;
    }
    if (length == 0) {
      EndUpload(s, 0, false);
      return;
    }
    int sent = 0;
    while (sent < length) {
      int n = send(s->data_socket, s->transfer_buffer + sent, length - sent, 0);
      if (n > 0) {
        sent += n;
        s->byte_count += DWORD(n);
        continue;
      }
      int failure = n == 0 ? WSAEWOULDBLOCK : WSAGetLastError();
      if (failure != WSAEWOULDBLOCK) {
        EndUpload(s, FtpResult(failure), false);
        return;
      }
      // The socket is full: the unsent rest is read again when it can take
      // more (its FD_WRITE comes then).
      if (_lseek(s->local_file, long(s->byte_count), SEEK_SET) < 0) {
        EndUpload(s, FTPERR_LOCAL_READ, false);
        return;
      }
      s->busy_mark = 0;
      return;
    }
    moved += DWORD(length);
  }
  // As much as one event may move has gone out: the next turn comes
  // through the message loop, so that the program's other messages keep
  // moving.
  if (!SelectDataRetrying(s, FD_WRITE | FD_CLOSE)) {
    PauseDataNotices(s);
    EndUpload(s, FTPERR_ASYNC_SELECT, false);
    return;
  }
  s->busy_mark = 0;
}

// The asynchronous listings (LIST, NLST): the listing comes into the
// caller's buffer piece by piece, one call and one notice per piece. Between
// a full piece and the next call the data connection stays open and quiet.
#include <cstring>

#include "data_side.h"

namespace {

BOOL StartListing(FtpHandle h, LPCSTR path, LPSTR buffer, UINT size, int flags, HWND hwnd, UINT msg,
                  int command) {
  if (!buffer || size == 0) {
    PostMessage(hwnd, msg, FTPERR_BAD_ARGUMENT, 0);
    return TRUE;
  }
  FtpSession* s = SessionFromHandle(h);
  if (!s) {
    PostMessage(hwnd, msg, FTPERR_BAD_HANDLE, 0);
    return TRUE;
  }
  bool paused = IsListing(s->command_state) && !s->busy_mark;
  // A paused listing goes on (or reports its failure) even when the control
  // connection has gone since its last piece.
  if (!IsConnected(s) && !(paused && flags == 0)) {
    if (paused) ResetDataSide(s);
    PostMessage(hwnd, msg, FTPERR_NOT_CONNECTED, 0);
    return TRUE;
  }
  FtpResult refusal = 0;
  if (s->busy_mark || s->login_mode) {
    refusal = FTPERR_BUSY;
  } else if (flags == 0) {
    // Only a listing waiting for its next piece can go on.
    if (!paused) refusal = s->command_state == FTPCMD_NONE ? FTPERR_DATA_BUSY : FTPERR_BUSY;
  } else if (s->command_state != FTPCMD_NONE && !paused) {
    refusal = FTPERR_BUSY;
  } else if (paused || s->data_socket != INVALID_SOCKET) {
    // A new listing while one waits for its next piece leaves that one
    // alone: its data socket is still there.
    refusal = FTPERR_DATA_BUSY;
  } else if (path && (std::strlen(path) >= FTP_ARGUMENT_SIZE || !IsSafeCommandText(path))) {
    refusal = FTPERR_BAD_ARGUMENT;
  }
  if (refusal) {
    PostMessage(hwnd, msg, WPARAM(refusal), 0);
    return TRUE;
  }

  s->completion_window = hwnd;
  s->completion_msg = msg;
  s->list_buffer = buffer;
  s->list_size = WORD(size);
  s->list_space_left = WORD(size);
  s->busy_mark = 1;
  if (flags == 0) {
    StartInactivityTimer(s);
    ListingPiece(s, FD_READ, 0);
    return TRUE;
  }
  DiscardPendingInput(s, 512);
  s->command_state = int16_t(command);
  s->abort_mark = 0;
  s->transfer_flags = 0;
  s->upload_result = 0;
  CopyBounded(s->argument_text, sizeof s->argument_text, path ? path : "");
  StartInactivityTimer(s);
  if (FtpResult r = StartDataConnection(s)) FailTransfer(s, r, 0, false);
  return TRUE;
}

}  // namespace

BOOL ASYNCFTPGETLIST(FtpHandle h, LPCSTR path, LPSTR buffer, UINT size, int flags, HWND hwnd, UINT msg) {
  return StartListing(h, path, buffer, size, flags, hwnd, msg, FTPCMD_LIST);
}

BOOL ASYNCFTPFILENLIST(FtpHandle h, LPCSTR path, LPSTR buffer, UINT size, int flags, HWND hwnd, UINT msg) {
  return StartListing(h, path, buffer, size, flags, hwnd, msg, FTPCMD_NLST);
}

void ListingPiece(FtpSession* s, WORD event, WORD) {
  if (!s->busy_mark || !(event & (FD_READ | FD_CLOSE))) return;
  if (s->abort_mark) return;
  if (s->transfer_flags & FTPXFER_REFUSED) {
    // The server failed the listing while it waited for this call.
    FtpResult result = FtpResult(s->upload_result ? s->upload_result : FTPERR_TRANSFER_REFUSED);
    FailTransfer(s, result, result == FTPERR_NOT_CONNECTED ? 0 : ReplyLineParam(s), false);
    return;
  }
  if (s->transfer_flags & FTPXFER_DATA_DONE) {
    // Everything is in; the final reply completes the listing.
    if (s->transfer_flags & FTPXFER_FINAL) CompleteTransfer(s);
    return;
  }
  const WORD flowing = FTPXFER_ACCEPTED | FTPXFER_PRELIMINARY;
  if ((s->transfer_flags & flowing) != flowing || s->data_socket == INVALID_SOCKET) return;
  if (s->data_event_mask) PauseDataNotices(s);
  while (s->list_space_left > 0) {
    int offset = s->list_size - s->list_space_left;
    int n = recv(s->data_socket, s->list_buffer + offset, s->list_space_left, 0);
    if (n > 0) {
      s->list_space_left = WORD(s->list_space_left - n);
      continue;
    }
    if (n == 0) {
      OnDataEnded(s);
      return;
    }
    if (WSAGetLastError() == WSAEWOULDBLOCK) {
      if (!SelectDataRetrying(s, FD_READ | FD_CLOSE)) FailTransfer(s, FTPERR_ASYNC_SELECT, 0, true);
      return;
    }
    FailTransfer(s, FTPERR_DATA_RECV, 0, true);
    return;
  }
  // A full piece: the caller asks for the next one with flags 0. Until then
  // the data connection stays open without notices, and no timer runs.
  WORD placed = s->list_size;
  StopInactivityTimer(s);
  s->busy_mark = 0;
  s->list_buffer = nullptr;
  PostCompletion(s, 0, LPARAM(placed));
}

// RETR and the download step.
#include "win/dosrt.h"

#include "data_connection.h"
#include "data_steps.h"
#include "handler_support.h"
#include "handlers.h"
#include "notify.h"
#include "open_files.h"
#include "reply.h"
#include "socket_errors.h"
#include "transfer.h"

namespace ftpd {

int HandleRetr(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (!RequireLogin(slot)) return 0;
  if (!HasPathArgument(args)) {
    Reply(slot, 501, "RETR command needs parameter.");
    return 0;
  }
  if (TransferRunning(slot)) {
    Reply(slot, 503, "Transfer already in progress.");
    return 0;
  }
  FtpdSession& s = Slot(slot);
  const char* argument = PathArgument(args);
  if (!CopyIntoNotice(slot, argument, s.transfer_buffer, sizeof s.transfer_buffer)) return 0;
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, FTPD_CMD_RETR, s.transfer_buffer, sizeof s.transfer_buffer);
  if (!StillHeld(hold) || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  if (verdict != FTPD_RETR_OK) {
    Reply(slot, 550, "%s: Read permission denied.", argument);
    return verdict;
  }
  char path[kPathSize];
  if (lstrlen(s.transfer_buffer) >= int(sizeof path)) {
    Reply(slot, 550, "%s :open file failed", argument);
    return verdict;
  }
  lstrcpyn(path, s.transfer_buffer, int(sizeof path));
  if (IsFileOpen(path)) {
    Reply(slot, 550, "%s :open file failed. File being accessed.", argument);
    return verdict;
  }
  int file = _sopen(path, _O_RDONLY | _O_BINARY, _SH_DENYNO);
  if (file < 0) {
    Reply(slot, 550, "%s :open file failed", argument);
    return verdict;
  }
  // Entered before the data connection is set up, so that no other session
  // can start on the same file while this one waits.
  if (!AddOpenFile(file, path)) {
    _close(file);
    Reply(slot, 550, "%s :open file failed. File being accessed.", argument);
    return verdict;
  }
  SOCKET data = OpenDataConnection(slot);
  if (data == INVALID_SOCKET || !StillHeld(hold)) {
    if (data != INVALID_SOCKET) closesocket(data);
    DropLocalFile(file);
    return verdict;
  }
  StartTransfer(slot, data, file, kMsgDownload, FD_WRITE | FD_CLOSE, DownloadStep);
  return verdict;
}

namespace {

// Ends the download and sends its final reply (after the data socket is
// closed, so the client has all data once it reads the reply).
void FinishDownload(int slot, int code, const char* format, const char* argument = nullptr) {
  EndTransfer(slot, code != 226);
  Reply(slot, code, format, argument);
}

}  // namespace

void DownloadStep(int slot) {
  FtpdSession& s = Slot(slot);
  if (s.data_step != DownloadStep || s.data_socket == INVALID_SOCKET) return;
  if (s.pending_count == 0) {
    int n = _read(s.open_file, s.data_buffer.get(), unsigned(kDataBufferSize));
    if (n < 0) {
      FinishDownload(slot, 550, "errno: %s", ErrorText(errno));
      return;
    }
    if (n == 0) {
      FinishDownload(slot, 226, "Transfer completed.");
      return;
    }
    s.pending_count = unsigned(n);
    s.send_offset = 0;
  }
  int sent = send(s.data_socket, s.data_buffer.get() + s.send_offset, int(s.pending_count), 0);
  if (sent == SOCKET_ERROR) {
    if (WSAGetLastError() == WSAEWOULDBLOCK) return;  // the next FD_WRITE goes on
    LogSocketError(slot, "send()");
    FinishDownload(slot, 550, "Socket error, can't complete data transfer.");
    return;
  }
  s.send_offset += unsigned(sent);
  s.pending_count -= unsigned(sent);
  PostMessage(s.hidden_window, kMsgDownload, WPARAM(s.data_socket), FD_WRITE);
}

void DownloadClosed(int slot) {
  FtpdSession& s = Slot(slot);
  if (s.data_socket == INVALID_SOCKET) return;
  // The client went away before the end of the file: the transfer did not
  // complete, and the client is told so.
  FinishDownload(slot, 550, "Socket error, can't complete data transfer.");
}

}  // namespace ftpd

// STOR, APPE and the upload step. An upload is answered 226 only when the
// data connection was read to its end and every byte was written.
#include "win/dosrt.h"

#include "data_connection.h"
#include "data_steps.h"
#include "handler_support.h"
#include "handlers.h"
#include "message_pump.h"
#include "notify.h"
#include "open_files.h"
#include "reply.h"
#include "socket_errors.h"
#include "transfer.h"

namespace ftpd {

namespace {

constexpr long kDrainLimitSeconds = 40;

// The stand-in handle that holds a path in the open-file table for the
// slot's current connection: negative, never a file's, and never another
// connection's.
int HeldEntry(int slot) { return -2 - slot - kSlotCount * int(Slot(slot).generation & 0xFFFF); }

int StartUpload(int slot, const FtpdArgs& args, bool append) {
  if (!RequireLogin(slot)) return 0;
  if (!HasPathArgument(args)) {
    Reply(slot, 501, "STOR command needs parameter.");
    return 1;
  }
  if (TransferRunning(slot)) {
    Reply(slot, 503, "Transfer already in progress.");
    return 1;
  }
  FtpdSession& s = Slot(slot);
  const char* argument = PathArgument(args);
  if (!CopyIntoNotice(slot, argument, s.transfer_buffer, sizeof s.transfer_buffer)) return 1;
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, FTPD_CMD_STOR, s.transfer_buffer, sizeof s.transfer_buffer);
  if (!StillHeld(hold) || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  if (verdict != FTPD_STOR_OK) {
    Reply(slot, 550, "%s: Write permission denied.", argument);
    return 1;
  }
  char path[kPathSize];
  if (lstrlen(s.transfer_buffer) >= int(sizeof path)) {
    Reply(slot, 550, "%s :open file failed", argument);
    return 1;
  }
  lstrcpyn(path, s.transfer_buffer, int(sizeof path));
  if (IsFileOpen(path)) {
    Reply(slot, 550, "%s :open file failed. File being accessed.", argument);
    return 1;
  }
  // The path is held in the table while the data connection is set up, so
  // that no other session starts on it meanwhile; the file itself is opened
  // (and so emptied by STOR) only once the data connection is there.
  const int held = HeldEntry(slot);
  if (!AddOpenFile(held, path)) {
    Reply(slot, 550, "%s :open file failed. File being accessed.", argument);
    return 1;
  }
  SOCKET data = OpenDataConnection(slot);
  if (data == INVALID_SOCKET || !StillHeld(hold)) {
    if (data != INVALID_SOCKET) closesocket(data);
    RemoveOpenFile(held);
    return 1;
  }
  int mode = _O_WRONLY | _O_BINARY | _O_CREAT | (append ? _O_APPEND : _O_TRUNC);
  int file = _sopen(path, mode, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (file < 0) {
    RemoveOpenFile(held);
    closesocket(data);
    Reply(slot, 550, "%s :open file failed", argument);
    return 1;
  }
  SetOpenFileHandle(held, file);
  StartTransfer(slot, data, file, kMsgUpload, FD_READ | FD_CLOSE, UploadStep);
  return 1;
}

// The upload failed: the data connection is reset, the file closed, and
// the failure is the upload's one reply (no 226 follows).
void FailUpload(int slot, const char* format, const char* argument = nullptr) {
  EndTransfer(slot, true);
  Reply(slot, 550, format, argument);
}

// Writes what was received; false (after the failure reply) on a write error.
bool WriteReceived(int slot, size_t count) {
  FtpdSession& s = Slot(slot);
  int written = _write(s.open_file, s.data_buffer.get(), unsigned(count));
  if (written < 0) {
    FailUpload(slot, "errno: %s", ErrorText(errno));
    return false;
  }
  if (size_t(written) < count) {
    FailUpload(slot, "write errno: run out of disk space.");
    return false;
  }
  return true;
}

// Takes what the data socket holds, up to a buffer, and writes it:
// 1 data written, 0 the end of the data (after what came before it), -1
// nothing yet, -2 the upload failed (answered).
int ReceiveOnce(int slot) {
  FtpdSession& s = Slot(slot);
  size_t fill = 0;
  int outcome = 1;
  int error = 0;
  while (fill < kDataBufferSize) {
    int n = recv(s.data_socket, s.data_buffer.get() + fill, int(kDataBufferSize - fill), 0);
    if (n > 0) {
      fill += size_t(n);
      continue;
    }
    if (n == 0) {
      outcome = 0;
    } else if ((error = WSAGetLastError()) == WSAEWOULDBLOCK) {
      outcome = fill ? 1 : -1;
    } else {
      outcome = -3;
    }
    break;
  }
  if (fill > 0 && !WriteReceived(slot, fill)) return -2;
  if (outcome == -3) {
    WSASetLastError(error);
    LogSocketError(slot, "recv()");
    FailUpload(slot, "Socket error, can't complete data transfer.");
    return -2;
  }
  return outcome;
}

bool ReadableNow(SOCKET socket) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval zero{0, 0};
  return select(0, &readable, nullptr, nullptr, &zero) > 0;
}

}  // namespace

int HandleStor(int slot, const FtpdCommand&, const FtpdArgs& args) { return StartUpload(slot, args, false); }
int HandleAppe(int slot, const FtpdCommand&, const FtpdArgs& args) { return StartUpload(slot, args, true); }

void UploadStep(int slot) {
  FtpdSession& s = Slot(slot);
  if (s.data_step != UploadStep || s.data_socket == INVALID_SOCKET || s.no_more_data) return;
  if (ReceiveOnce(slot) == 0) s.no_more_data = 1;
}


void UploadClosed(int slot, int error) {
  FtpdSession& s = Slot(slot);
  SOCKET data = s.data_socket;
  if (data == INVALID_SOCKET || s.data_step != UploadStep) return;
  WSAAsyncSelect(data, s.hidden_window, 0, 0);
  if (error) {
    // The client reset the connection: what it sent may not all be here.
    WSASetLastError(error);
    LogSocketError(slot, "recv()");
    FailUpload(slot, "Socket error, can't complete data transfer.");
    return;
  }
  // Everything the client sent is read before the upload is answered.
  long started = NowSeconds();
  while (!s.no_more_data) {
    int got = ReceiveOnce(slot);
    if (got == -2) return;
    if (got == 0) break;
    if (got == 1) continue;
    if (NowSeconds() - started > kDrainLimitSeconds) {
      FailUpload(slot, "Socket error, can't complete data transfer.");
      return;
    }
    PumpMessages();
    if (s.data_socket != data) return;  // released meanwhile
    if (!ReadableNow(data)) WaitBriefly(10);
    if (s.data_socket != data) return;
  }
  EndTransfer(slot);
  Reply(slot, 226, "Transfer complete.");
}

}  // namespace ftpd

// What the three file transfers share: the checks of a call, the TYPE step,
// the statistics lines, and the byte count for progress displays.
#include <cstring>

#include "data_side.h"

namespace {

// The length must stay below FTP_ARGUMENT_SIZE to leave room for the terminating null.
bool IsNameUsable(const char* name) {
  return name && name[0] && std::strlen(name) < FTP_ARGUMENT_SIZE && IsSafeCommandText(name);
}

}  // namespace

FtpResult CheckTransferCall(FtpSession* s, const char* local, const char* remote) {
  if (!IsConnected(s)) return FTPERR_NOT_CONNECTED;
  // An upload clears busy_mark between socket events, so command_state must be tested too.
  if (s->command_state != FTPCMD_NONE || s->busy_mark || s->login_mode) return FTPERR_BUSY;
  // A finished upload's data socket stays open until its close is reported, and blocks the next
  // transfer until then.
  if (s->data_socket != INVALID_SOCKET) return FTPERR_DATA_BUSY;
  if (!IsNameUsable(remote)) return FTPERR_BAD_FILENAME;
  if (!local || !local[0] || std::strlen(local) >= FTP_ARGUMENT_SIZE || IsConsoleName(local))
    return FTPERR_BAD_FILENAME;
  return 0;
}

// A null return means the failure has already been posted to the caller's window, so callers must
// not report it again.
FtpSession* BeginTransferCall(FtpHandle h, const char* local, const char* remote, HWND hwnd, UINT msg) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) {
    PostMessage(hwnd, msg, FTPERR_BAD_HANDLE, 0);
    return nullptr;
  }
  if (FtpResult r = CheckTransferCall(s, local, remote)) {
    PostMessage(hwnd, msg, WPARAM(r), 0);
    return nullptr;
  }
  // The record changes only after the checks pass, so a refused call leaves a running transfer's
  // window and message alone.
  DiscardPendingInput(s, 512);
  s->abort_mark = 0;
  s->completion_window = hwnd;
  s->completion_msg = msg;
  s->transfer_flags = 0;
  return s;
}

FtpResult SetTransferType(FtpSession* s, int type) {
  // An unknown type falls back to the session's last one, or to ASCII if that is not valid either.
  int wanted = (type == FTPTYPE_ASCII || type == FTPTYPE_BINARY) ? type : s->type_code;
  if (wanted != FTPTYPE_ASCII && wanted != FTPTYPE_BINARY) wanted = FTPTYPE_ASCII;
  // A new connection starts in the server's own default type, whatever the
  // session last set: the first transfer on it always says which it wants.
  if (wanted == s->type_code && s->type_confirmed) return 0;
  const FtpTransferType& t = g_ftp_types[wanted - 1];
  s->command_state = FTPCMD_TYPE;
  WORD reply_class = SendAndWait(s, "TYPE", t.letter);
  s->command_state = FTPCMD_NONE;
  // On refusal the recorded type stays as it was, so the next transfer wanting the new type sends
  // TYPE again.
  if (reply_class != 2) {
    DrainReceiveBuffer(s);
    return FTPERR_TYPE_FAILED;
  }
  CopyBounded(s->type_name, sizeof s->type_name, t.name);
  s->type_code = t.code;
  s->type_confirmed = 1;
  return 0;
}

// Turns start_tick from a start time into whole seconds, so it must run once, before
// SendStatistics: 2500 ms becomes 2. Zero, meaning no data phase began, stays zero.
void FreezeTransferTime(FtpSession* s) {
  s->start_tick = s->start_tick ? (Now() - s->start_tick) / 1000 : 0;
}

DWORD SendStatistics(FtpSession* s) {
  DWORD seconds = s->start_tick;
  // Under one second counts as one, avoiding a division by zero: 5000 bytes in 400 ms gives 5000
  // bytes/second.
  DWORD throughput = s->byte_count / (seconds ? seconds : 1);
  char* first = s->scratch + FTP_SCRATCH_COMMAND;
  char* second = s->scratch + FTP_SCRATCH_STATS2;
  wsprintf(first, "file size: %lu bytes. transfer time: %lu seconds.", s->byte_count, seconds);
  wsprintf(second, "throughput: %lu bytes/second", throughput);
  SendVerbose(s, first);
  SendVerbose(s, second);
  return throughput;
}

// Zero can mean a bad handle, a missing socket or simply no bytes moved yet.
LONG FTPQUERYXFER(FtpHandle h) {
  FtpSession* s = SessionFromHandle(h);
  if (!s || s->control_socket == INVALID_SOCKET || s->data_socket == INVALID_SOCKET) return 0;
  return LONG(s->byte_count);
}

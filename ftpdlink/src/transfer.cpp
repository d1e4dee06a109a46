// Ending a slot's transfer.
#include "transfer.h"

#include "win/dosrt.h"

#include "engine_state.h"
#include "open_files.h"
#include "reply.h"
#include "socket_errors.h"

namespace ftpd {

// Sets up and tears down a slot's transfer through the session fields for the data socket, open
// file, step function and counters. StartTransfer fills them before it asks for socket notices, so
// on failure EndTransfer can undo everything before the 425 reply. EndTransfer may also run on an
// idle slot, since it tests the socket and the file before closing them.
void EndTransfer(int slot, bool abort) {
  FtpdSession& s = Slot(slot);
  s.data_step = nullptr;
  if (s.data_socket != INVALID_SOCKET) {
    if (abort) {
      // Linger switched on with zero seconds makes closesocket reset the connection and drop
      // unsent data, so the client sees no normal end of data.
      linger reset{1, 0};
      setsockopt(s.data_socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset);
    }
    closesocket(s.data_socket);
    s.data_socket = INVALID_SOCKET;
  }
  if (s.open_file != kNoFile) {
    RemoveOpenFile(s.open_file);
    _close(s.open_file);
    s.open_file = kNoFile;
  }
  s.pending_count = 0;
  s.send_offset = 0;
  s.no_more_data = 0;
}

void DropLocalFile(int handle) {
  if (handle == kNoFile) return;
  RemoveOpenFile(handle);
  _close(handle);
}

bool StartTransfer(int slot, SOCKET data, int file, UINT message, long events, DataStep step) {
  FtpdSession& s = Slot(slot);
  s.data_socket = data;
  s.open_file = file;
  s.pending_count = 0;
  s.send_offset = 0;
  s.no_more_data = 0;
  if (!s.data_buffer) s.data_buffer = std::make_unique_for_overwrite<char[]>(kDataBufferSize);
  s.data_step = step;
  if (WSAAsyncSelect(data, s.hidden_window, message, events) == SOCKET_ERROR) {
    LogSocketError(slot, "WSAAsyncSelect() on data socket");
    EndTransfer(slot, true);
    Reply(slot, 425, "Can't open data connection.");
    return false;
  }
  return true;
}

bool TransferRunning(int slot) {
  const FtpdSession& s = Slot(slot);
  return s.data_step != nullptr || s.data_socket != INVALID_SOCKET || s.open_file != kNoFile;
}

}  // namespace ftpd

// The command reader.
#include "line_reader.h"

#include <cstring>

#include "dispatcher.h"
#include "engine_state.h"
#include "reply.h"
#include "socket_errors.h"

namespace ftpd {

namespace {

// The index of the first LF in the first count bytes, or -1. A line ends
// at an LF whether a CR comes before it or not.
int FindLineEnd(const char* bytes, unsigned count) {
  for (unsigned i = 0; i < count; ++i)
    if (bytes[i] == '\n') return int(i);
  return -1;
}

// Drops the first n bytes of the slot's command buffer.
void Consume(FtpdSession& s, unsigned n) {
  if (n >= s.fill_count) {
    s.fill_count = 0;
    return;
  }
  std::memmove(s.command_buffer, s.command_buffer + n, s.fill_count - n);
  s.fill_count -= n;
}

}  // namespace

void RunCommandReader(int slot) {
  FtpdSession& s = Slot(slot);
  ClientHold hold = HoldClient(slot);
  if (s.control_socket == INVALID_SOCKET) return;
  unsigned room = unsigned(kCommandBufferSize) - s.fill_count;
  int n = recv(s.control_socket, s.command_buffer + s.fill_count, int(room), 0);
  if (n == SOCKET_ERROR) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) LogSocketError(slot, "recv()");
    return;
  }
  if (n <= 0) return;
  s.fill_count += unsigned(n);

  while (StillHeld(hold)) {
    if (s.quitting) {
      s.fill_count = 0;
      return;
    }
    int end = FindLineEnd(s.command_buffer, s.fill_count);
    if (s.discarding) {
      if (end < 0) {
        s.fill_count = 0;
        return;
      }
      Consume(s, unsigned(end) + 1);
      s.discarding = 0;
      continue;
    }
    if (end < 0) {
      if (s.fill_count >= kCommandBufferSize) {
        // No line end in a full buffer: refuse the line and skip the rest
        // of it, so that its tail is never taken for a command.
        Reply(slot, 500, "Command line too long.");
        if (!StillHeld(hold)) return;
        s.discarding = 1;
        s.fill_count = 0;
      }
      return;
    }
    // The line without its LF, and without the CR before it when there is one.
    unsigned length = unsigned(end);
    if (length > 0 && s.command_buffer[length - 1] == '\r') --length;
    char line[kCommandBufferSize];
    std::memcpy(line, s.command_buffer, length);
    line[length] = '\0';
    Consume(s, unsigned(end) + 1);
    DispatchLine(slot, line);
  }
}

}  // namespace ftpd

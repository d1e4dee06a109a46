// SendBlocking and the writability wait shared with the data connection.
#include "send_blocking.h"

#include "message_pump.h"

namespace ftpd {

// Lets callers wait on non-blocking sockets while the thread's messages keep running. SendBlocking
// repeats send until all bytes are out, and WaitWritable repeats a check until the socket can be
// written; between tries both test the time limit, pump messages and wait briefly. Pumped messages
// can release the slot, so both look at the hold again after each pump and each wait.
constexpr long kSendLimitSeconds = 40;
constexpr unsigned kRetryMs = 10;

namespace {

// 1 writable, 0 not yet, -1 the check failed or the connection attempt failed.
int WritableNow(SOCKET socket) {
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(socket, &writable);
  FD_SET(socket, &failed);
  timeval zero{0, 0};
  int n = select(0, nullptr, &writable, &failed, &zero);
  if (n == SOCKET_ERROR) return -1;
  // Windows Sockets reports a failed connection attempt in the third set, not in the writable one.
  if (FD_ISSET(socket, &failed)) return -1;
  return FD_ISSET(socket, &writable) ? 1 : 0;
}

}  // namespace

int SendBlocking(SOCKET socket, const char* bytes, size_t length, const ClientHold* hold) {
  long start = NowSeconds();
  size_t sent = 0;
  while (sent < length) {
    size_t chunk = length - sent;
    // Keeps each count within a signed 16-bit value: 40000 bytes are offered as 32767 first, then
    // the rest.
    if (chunk > 0x7fff) chunk = 0x7fff;
    int n = send(socket, bytes + sent, int(chunk), 0);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) return kSendFailed;
    // The clock is not restarted by progress, so the limit covers the whole text, but it is tested
    // only when a send moves nothing.
    if (NowSeconds() - start > kSendLimitSeconds) return kSendTimedOut;
    PumpMessages();
    if (hold && !StillHeld(*hold)) return kSendFailed;
    // Waits only if the socket is still full after the pump; after a failed check (-1) the next
    // send reports the error at once.
    if (WritableNow(socket) == 0) WaitBriefly(kRetryMs);
    if (hold && !StillHeld(*hold)) return kSendFailed;
  }
  return kSendDone;
}

// Returns 0 when writable, 1 when the check or connection failed, and -1 on timeout or a lost
// hold. The caller gives the start time, so seconds it has already spent count towards the limit.
int WaitWritable(SOCKET socket, long started_seconds, const ClientHold* hold) {
  for (;;) {
    int state = WritableNow(socket);
    if (state == 1) return 0;
    if (state < 0) return 1;
    if (NowSeconds() - started_seconds > kSendLimitSeconds) return -1;
    PumpMessages();
    if (hold && !StillHeld(*hold)) return -1;
    if (WritableNow(socket) == 0) WaitBriefly(kRetryMs);
    if (hold && !StillHeld(*hold)) return -1;
  }
}

}  // namespace ftpd

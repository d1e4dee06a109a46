/*
 * Carries a slot's bytes between its socket and the receiving steps. FillInput appends to
 * slot.input, and TakeBytes drains that buffer before it turns to the socket, so file bytes that
 * arrived along with a command keep their order. Both read the socket through Receive, which
 * restarts the slot's countdown whenever bytes arrive.
 */
#include "lpd_io.h"

#include <cstring>

namespace {

ReadResult Receive(LpdEngine& e, int n, char* buffer, int max, int* got) {
  LpdSlot& slot = e.slots[n];
  *got = 0;
  // A full command buffer gives max 0; recv could then return 0, which would read as a close.
  if (max <= 0) return ReadResult::kNothing;
  int r = recv(slot.s, buffer, max, 0);
  if (r > 0) {
    *got = r;
    slot.nCountdown = e.nTimeout;
    return ReadResult::kGot;
  }
  if (r == 0) return ReadResult::kClosed;  // the client closed: seen at once
  if (WSAGetLastError() != WSAEWOULDBLOCK) return ReadResult::kEnded;
  return slot.nCountdown > 0 ? ReadResult::kNothing : ReadResult::kEnded;
}

}  // namespace

ReadResult FillInput(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  int got = 0;
  ReadResult r = Receive(e, n, slot.input + slot.nInput, kReceiveSize - slot.nInput, &got);
  slot.nInput += got;
  return r;
}

ReadResult TakeBytes(LpdEngine& e, int n, BYTE* buffer, int max, int* got) {
  LpdSlot& slot = e.slots[n];
  if (slot.nInput > 0) {
    int take = slot.nInput < max ? slot.nInput : max;
    memcpy(buffer, slot.input, size_t(take));
    slot.nInput -= take;
    // With 10 bytes held and max 4, 4 go out and the other 6 move to the front.
    memmove(slot.input, slot.input + take, size_t(slot.nInput));
    *got = take;
    return ReadResult::kGot;
  }
  return Receive(e, n, reinterpret_cast<char*>(buffer), max, got);
}

bool SendBytes(SOCKET s, const char* bytes, int count) {
  if (s == INVALID_SOCKET) return false;
  int done = 0;
  while (done < count) {
    int r = send(s, bytes + done, count - done, 0);
    if (r <= 0) return false;
    done += r;
  }
  return true;
}

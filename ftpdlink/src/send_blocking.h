// The blocking send used for every reply and every listing block.
#pragma once

#include "engine_state.h"

namespace ftpd {

enum SendResult { kSendDone = 0, kSendFailed = 1, kSendTimedOut = -1 };

// Sends all bytes, pumping messages while the socket would block. Gives up
// after 40 seconds or at the first hard error, and also when a hold is
// given and its client is gone meanwhile (the socket may then belong to
// someone else).
int SendBlocking(SOCKET socket, const char* bytes, size_t length, const ClientHold* hold = nullptr);

// Waits (pumping messages) until the socket is writable: 0 writable, 1 a
// failed check or a failed connection attempt, -1 after the time limit or
// when the hold's client is gone.
int WaitWritable(SOCKET socket, long started_seconds, const ClientHold* hold);

}  // namespace ftpd

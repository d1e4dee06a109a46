// Reading and writing a slot's socket without blocking: bytes for the
// command lines, bytes of a file (the command bytes left over first), and
// replies. A read with nothing to give waits for the slot's countdown; one
// after the countdown ran out, or a socket error, ends the connection.
#pragma once

#include "lpd_engine.h"

enum class ReadResult { kGot, kNothing, kClosed, kEnded };

// Receives into the slot's command buffer.
ReadResult FillInput(LpdEngine& e, int n);
// Up to max bytes of the slot's input into buffer; *got is their count.
ReadResult TakeBytes(LpdEngine& e, int n, BYTE* buffer, int max, int* got);
// Sends all bytes of a short reply; false when the socket refuses them.
bool SendBytes(SOCKET s, const char* bytes, int count);

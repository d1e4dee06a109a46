// Fuzz target of FTPLINK's reply reader: the input is what a server sends
// on the control connection, delivered in pieces whose size the first byte
// sets. Replies are read until the connection's bytes run out; every reply
// line must stay a NUL-terminated text of at most 127 characters with no
// CR or LF, and every verbose line the same.
#include <cstdlib>
#include <cstring>

#include "session.h"

namespace {

const uint8_t* g_input = nullptr;
size_t g_size = 0;
size_t g_read = 0;
size_t g_piece = 1;
int g_error = 0;

void CheckLine(const char* text) {
  size_t n = strnlen(text, FTP_REPLY_LINE_SIZE);
  if (n >= FTP_REPLY_LINE_SIZE) std::abort();
  if (std::memchr(text, '\r', n) || std::memchr(text, '\n', n)) std::abort();
}

}  // namespace

// ---- What the reader calls -------------------------------------------------
int recv(SOCKET, char* buffer, int length, int) {
  size_t left = g_size - g_read;
  if (left == 0) return g_error = WSAEWOULDBLOCK, SOCKET_ERROR;
  size_t n = left < g_piece ? left : g_piece;
  if (n > size_t(length)) n = size_t(length);
  std::memcpy(buffer, g_input + g_read, n);
  g_read += n;
  return int(n);
}
int WSAGetLastError() { return g_error; }
// No more bytes will come: the wait ends at once.
bool WaitReadable(SOCKET, DWORD) { return false; }
bool TimeoutPassed(DWORD) { return true; }
DWORD Now() { return 0; }
void CloseControlSocket(FtpSession* s) { s->control_socket = INVALID_SOCKET; }
void SendVerbose(FtpSession*, const char* text) { CheckLine(text); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FtpSession session;
  std::memset(&session, 0, sizeof session);
  FtpSession* s = &session;
  s->control_socket = 7;
  g_input = data;
  g_size = size;
  g_read = 0;
  g_piece = size ? size_t(data[0] % 97) + 1 : 1;
  for (int replies = 0; s->control_socket != INVALID_SOCKET && replies < 100000; ++replies) {
    WORD reply_class = ReadReplyWithin(s, Now());
    CheckLine(s->reply_line);
    if (s->reply_line_length != std::strlen(s->reply_line)) std::abort();
    if (s->bytes_left > FTP_RECEIVE_SIZE || s->read_position + s->bytes_left > FTP_RECEIVE_SIZE) std::abort();
    if (reply_class == 3 && (replies & 1)) DrainReceiveBuffer(s);  // as callers do after an unexpected class
  }
  return 0;
}

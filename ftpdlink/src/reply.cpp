// Formatting and sending single-line replies.
#include "reply.h"

#include <cstdio>
#include <string_view>

#include "notify.h"
#include "send_blocking.h"

namespace ftpd {

namespace {

// A character of a client's text as a reply carries it: control characters
// (CR and LF among them) and bytes above 126 become blanks, so that no text
// can end a reply line early or put bytes on the line that a client may
// take for something else.
char Printable(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x20 || u > 126) ? ' ' : c;
}

}  // namespace

size_t FormatReply(char (&out)[kReplySize], int code, const char* format, const char* first, const char* second) {
  constexpr size_t kTextEnd = kReplySize - 3;  // room for CR LF and the zero
  int head = std::snprintf(out, kReplySize, "%d ", code);
  size_t n = head > 0 ? size_t(head) : 0;
  const char* args[2] = {first ? first : "", second ? second : ""};
  int used = 0;
  auto put = [&](char c) {
    if (n < kTextEnd) out[n++] = c;
  };
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      const char* arg = used < 2 ? args[used] : "";
      ++used;
      for (; *arg; ++arg) put(Printable(*arg));
      ++p;
    } else {
      put(*p);
    }
  }
  out[n++] = '\r';
  out[n++] = '\n';
  out[n] = '\0';
  return n;
}

int SendReply(int slot, SOCKET socket, int code, const char* format, const char* first, const char* second) {
  char text[kReplySize];
  size_t length = FormatReply(text, code, format, first, second);
  if (socket == INVALID_SOCKET) return kSendFailed;
  if (slot < 0) return SendBlocking(socket, text, length);
  ClientHold hold = HoldClient(slot);
  int result = SendBlocking(socket, text, length, &hold);
  if (StillHeld(hold)) LogToApplication(slot, text);
  return result;
}

int Reply(int slot, int code, const char* format, const char* first, const char* second) {
  return SendReply(slot, Slot(slot).control_socket, code, format, first, second);
}

}  // namespace ftpd

// Single-line replies: "<code> <text>" CR LF, at most 149 characters with
// the line end, sent on the control socket and logged to the application.
#pragma once

#include "engine_state.h"

namespace ftpd {

constexpr size_t kReplySize = 150;

// Fills the format's "%s" (at most two) with the texts (null = empty) and
// writes "<code> " before it and CR LF after it into out, cut to fit;
// control characters and bytes above 126 inside the texts become blanks so
// that a client's text can never make a reply line of its own. Returns the
// length.
size_t FormatReply(char (&out)[kReplySize], int code, const char* format, const char* first, const char* second);

// Sends the reply on the socket; with a slot index of 0 or more it is also
// logged to the slot's application window. Returns SendBlocking's result.
int SendReply(int slot, SOCKET socket, int code, const char* format, const char* first = nullptr,
              const char* second = nullptr);
// SendReply on the slot's control socket.
int Reply(int slot, int code, const char* format, const char* first = nullptr, const char* second = nullptr);

}  // namespace ftpd

// The reply reader: turns the control connection's bytes into FTP replies
// (RFC 959), single and multi-line, with a 127-character reply line.
#include "session.h"

namespace {

constexpr int kReplyLineMax = FTP_REPLY_LINE_SIZE - 1;

// Refills the receive buffer, waiting at most the time left since start.
// A closed connection, a failure or the time-out closes the control socket
// (unless an abort is under way) and reports failure.
bool Fill(FtpSession* s, DWORD start) {
  s->read_position = 0;
  s->bytes_left = 0;
  for (;;) {
    if (s->control_socket == INVALID_SOCKET) return false;
    int n = recv(s->control_socket, s->receive_buffer, FTP_RECEIVE_SIZE, 0);
    if (n > 0) {
      s->bytes_left = WORD(n);
      return true;
    }
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && WaitReadable(s->control_socket, start))
      continue;
    if (!s->abort_mark) CloseControlSocket(s);
    return false;
  }
}

struct Line {
  int value = 0;     // the digits among the first three characters
  int first = -1;    // first character (CR included), -1 = none
  int fourth = -1;   // fourth character, -1 = none
};

// Reads one line into the reply line. Characters past 127 are skipped up to
// the line's end, so a long line never splits into two.
bool ReadLine(FtpSession* s, DWORD start, Line* line) {
  s->reply_line_length = 0;
  s->reply_line[0] = '\0';
  *line = Line{};
  int position = 0;
  for (;;) {
    if (s->bytes_left == 0 && !Fill(s, start)) {
      s->reply_line[s->reply_line_length] = '\0';
      return false;
    }
    unsigned char c = static_cast<unsigned char>(s->receive_buffer[s->read_position]);
    s->receive_buffer[s->read_position] = 0;
    ++s->read_position;
    --s->bytes_left;
    if (c == '\n') break;
    ++position;
    if (position <= 3 && c >= '0' && c <= '9') line->value = line->value * 10 + (c - '0');
    if (position == 1) line->first = c;
    if (position == 4) line->fourth = c;
    if (c != '\r' && c != '\0' && s->reply_line_length < kReplyLineMax)
      s->reply_line[s->reply_line_length++] = char(c);
  }
  s->reply_line[s->reply_line_length] = '\0';
  return true;
}

// The class of a complete reply's last line: its first character less '0'.
// A well-formed reply gives 1 to 5; a line that does not begin with a digit
// is still a whole reply, of a class no caller takes for success or for
// "no reply" (0).
WORD ClassOf(const Line& line) { return WORD(line.first - '0'); }

WORD ReadOneReply(FtpSession* s, DWORD start, bool* failed) {
  *failed = false;
  s->reply_code = 0;
  bool multi_line = false;
  int first_code = -1;
  for (;;) {
    Line line;
    if (!ReadLine(s, start, &line)) {
      *failed = true;
      return 0;
    }
    if (s->reply_line_length == 0) continue;  // an empty line is not a reply
    if (line.fourth == '-') multi_line = true;
    if (multi_line) {
      if (first_code < 0) first_code = line.value;
      bool last = line.value == first_code && line.fourth == ' ';
      if (!last) {
        SendVerbose(s, s->reply_line);
        continue;
      }
    }
    s->reply_code = WORD(line.value);
    return ClassOf(line);
  }
}

}  // namespace

WORD ReadReply(FtpSession* s, DWORD start) {
  bool failed;
  return ReadOneReply(s, start, &failed);
}

WORD ReadReplyWithin(FtpSession* s, DWORD start) {
  WORD reply_class = 0;
  for (;;) {
    bool failed;
    reply_class = ReadOneReply(s, start, &failed);
    if (reply_class != 0 || failed || TimeoutPassed(start)) break;
  }
  s->reply_class = reply_class;
  return reply_class;
}

void DrainReceiveBuffer(FtpSession* s) {
  s->bytes_left = 0;
  s->read_position = 0;
}

void DiscardPendingInput(FtpSession* s, int chunk) {
  if (chunk > FTP_SCRATCH_COMMAND) chunk = FTP_SCRATCH_COMMAND;
  if (s->control_socket != INVALID_SOCKET) {
    DWORD start = Now();
    while (recv(s->control_socket, s->scratch, chunk, 0) > 0 && !TimeoutPassed(start)) {
    }
  }
  DrainReceiveBuffer(s);
}

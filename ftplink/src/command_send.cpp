// Sending commands on the control connection: send-and-wait (the reply is
// read at once) and the asynchronous send (the reply arrives as a notice).
#include <cstring>

#include "control_side.h"

namespace {

// A command may use the scratch buffer from FTP_SCRATCH_COMMAND to its end, CR LF and closing null
// included.
constexpr size_t kCommandSpace = FTP_SCRATCH_SIZE - FTP_SCRATCH_COMMAND;

char* CommandText(FtpSession* s) { return s->scratch + FTP_SCRATCH_COMMAND; }

bool IsBareQuit(const char* text) { return std::strcmp(text, "QUIT\r\n") == 0; }

}  // namespace

bool FitsCommand(const char* word, const char* argument) {
  if (!word || !IsSafeCommandText(word) || !IsSafeCommandText(argument)) return false;
  size_t total = std::strlen(word) + (argument && argument[0] ? 1 + std::strlen(argument) : 0) + 2;
  return total < kCommandSpace;
}

// A refusal leaves an empty string in the command area. A null or empty argument adds no blank, so
// a caller that needs one puts it into the word, as the CWD calls do with "CWD ".
bool FormatCommand(FtpSession* s, const char* word, const char* argument) {
  char* out = CommandText(s);
  out[0] = '\0';
  if (!word || !IsSafeCommandText(word) || !IsSafeCommandText(argument)) return false;
  size_t word_length = std::strlen(word);
  bool with_argument = argument && argument[0];
  size_t argument_length = with_argument ? std::strlen(argument) : 0;
  size_t total = word_length + (with_argument ? 1 + argument_length : 0) + 2;
  // The total leaves out the closing null, so it must stay below the space: CWD with pub counts 3
  // + 1 + 3 + 2 = 9 and takes 10 bytes.
  if (total >= kCommandSpace) return false;
  std::memcpy(out, word, word_length);
  size_t at = word_length;
  if (with_argument) {
    out[at++] = ' ';
    std::memcpy(out + at, argument, argument_length);
    at += argument_length;
  }
  out[at++] = '\r';
  out[at++] = '\n';
  out[at] = '\0';
  return true;
}

// Returns the reply's class, or 0 when there is none to judge: no socket, unusable text, a failed
// send or a bare QUIT. The send and the reply share one start time.
WORD SendAndWait(FtpSession* s, const char* word, const char* argument) {
  if (s->control_socket == INVALID_SOCKET) return 0;
  if (!FormatCommand(s, word, argument)) return 0;
  // Whatever the previous exchange left (a late reply, a greeting) is not
  // this command's reply.
  DiscardPendingInput(s, 256);
  s->reply_class = 0;
  s->reply_code = 0;
  DWORD start = Now();
  const char* text = CommandText(s);
  if (!SendAll(s, s->control_socket, text, int(std::strlen(text)), start)) {
    // With the abort mark set the socket is left alone: FTPABORT closes it itself, and FTPCANCEL
    // means to keep it.
    if (!s->abort_mark) CloseControlSocket(s);
    return 0;
  }
  if (IsBareQuit(text)) return 0;
  WORD reply_class = ReadReplyWithin(s, start);
  SendVerbose(s, s->reply_line);
  return reply_class;
}

FtpResult SendAsync(FtpSession* s, const char* word, const char* argument, WORD next_state) {
  if (s->control_socket == INVALID_SOCKET) {
    s->control_state = 0;
    s->command_state = FTPCMD_NONE;
    s->control_event_mask = 0;
    return FTPERR_NOT_CONNECTED;
  }
  if (!FormatCommand(s, word, argument)) return FTPERR_BAD_ARGUMENT;
  DiscardPendingInput(s, 512);
  s->reply_class = 0;
  s->reply_code = 0;
  s->reply_line[0] = '\0';
  s->reply_line_length = 0;
  // The state is set before notices are selected and the command goes out, so that the reply's
  // notice finds the state that routes it.
  s->control_state = next_state;
  if (!SelectControl(s, FD_READ | FD_CLOSE)) {
    ReturnControlToIdle(s);
    return FTPERR_ASYNC_SELECT;
  }
  const char* text = CommandText(s);
  if (!SendAll(s, s->control_socket, text, int(std::strlen(text)), Now())) {
    CloseControlSocketNow(s);
    s->control_state = 0;
    s->command_state = FTPCMD_NONE;
    s->control_event_mask = 0;
    return FTPERR_NOT_CONNECTED;
  }
  return 0;
}

// One attempt whose result is ignored, since callers such as FTPABORT close the socket next.
void SendQuitNoReply(FtpSession* s) {
  if (s->control_socket == INVALID_SOCKET) return;
  static const char kQuit[] = "QUIT\r\n";
  send(s->control_socket, kQuit, int(sizeof kQuit - 1), 0);
}

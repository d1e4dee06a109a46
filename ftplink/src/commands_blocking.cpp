// Blocking directory and file commands: CWD, CDUP, DELE, MKD, RMD,
// RNFR/RNTO, PWD (XPWD when PWD is refused), TYPE, the raw command and HELP.
#include <cstring>
#include <string_view>

#include "control_side.h"

namespace {

// The session for a blocking command, or null when it cannot run: a bad
// handle, no connection, or another operation holding the session (its
// reply must not be taken by this exchange).
FtpSession* ReadySession(FtpHandle h) {
  FtpSession* s = SessionFromHandle(h);
  if (!s || !IsConnected(s)) return nullptr;
  if (s->command_state != FTPCMD_NONE || s->busy_mark) return nullptr;
  return s;
}

BOOL YesNoCommand(FtpHandle h, int16_t index, const char* argument, bool argument_needed,
                  const char* word = nullptr) {
  if (argument_needed && (!argument || !argument[0])) return FALSE;
  if (!IsSafeCommandText(argument)) return FALSE;
  FtpSession* s = ReadySession(h);
  if (!s) return FALSE;
  s->command_state = index;
  s->abort_mark = 0;
  WORD reply_class = SendAndWait(s, word ? word : g_ftp_commands[index].word, argument);
  s->command_state = FTPCMD_NONE;
  if (reply_class == 2) return TRUE;
  DrainReceiveBuffer(s);
  return FALSE;
}

// Copies a candidate into the caller's buffer when it is shorter than size.
bool TakeCandidate(std::string_view candidate, LPSTR buffer, int size) {
  if (candidate.size() >= size_t(size)) return false;
  std::memcpy(buffer, candidate.data(), candidate.size());
  buffer[candidate.size()] = '\0';
  return true;
}

// The directory of a 257 reply: the quoted name (a doubled quote stands for
// one quote in it), else the first word after the code.
bool DirectoryFromReply(std::string_view line, LPSTR buffer, int size) {
  size_t quote = line.find('"');
  if (quote != std::string_view::npos) {
    char name[FTP_REPLY_LINE_SIZE];
    size_t length = 0;
    for (size_t i = quote + 1; i < line.size(); ++i) {
      if (line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          name[length++] = '"';
          ++i;
          continue;
        }
        break;
      }
      name[length++] = line[i];
    }
    return TakeCandidate(std::string_view(name, length), buffer, size);
  }
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  std::string_view rest = line.substr(blank + 1);
  return TakeCandidate(rest.substr(0, rest.find(' ')), buffer, size);
}

// The raw command and HELP: the reply is shown only on the verbose channel.
FtpResult VerboseOnlyCommand(FtpHandle h, int16_t index, const char* word, const char* argument) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  if (!s->verbose_switch) return FTPERR_VERBOSE_OFF;
  if (!IsConnected(s)) return 0;
  if (!word || !word[0] || !FitsCommand(word, argument)) return FTPERR_BAD_ARGUMENT;
  if (s->command_state != FTPCMD_NONE || s->busy_mark) return FTPERR_BUSY;
  s->command_state = index;
  s->abort_mark = 0;
  if (SendAndWait(s, word, argument) != 2) DrainReceiveBuffer(s);
  s->command_state = FTPCMD_NONE;
  return 0;
}

}  // namespace

BOOL FTPCWD(FtpHandle h, LPCSTR directory) {
  if (!directory) return FALSE;
  // An empty directory still goes with its blank: "CWD ".
  if (!directory[0]) return YesNoCommand(h, FTPCMD_CWD, nullptr, false, "CWD ");
  return YesNoCommand(h, FTPCMD_CWD, directory, false);
}

BOOL FTPCDUP(FtpHandle h) { return YesNoCommand(h, FTPCMD_CDUP, nullptr, false); }
BOOL FTPDELETEFILE(FtpHandle h, LPCSTR name) { return YesNoCommand(h, FTPCMD_DELE, name, true); }
BOOL FTPMKD(FtpHandle h, LPCSTR directory) { return YesNoCommand(h, FTPCMD_MKD, directory, true); }
BOOL FTPRMD(FtpHandle h, LPCSTR directory) { return YesNoCommand(h, FTPCMD_RMD, directory, true); }

BOOL FTPRENAMEFILE(FtpHandle h, LPCSTR from, LPCSTR to) {
  if (!from || !from[0] || !to || !to[0]) return FALSE;
  if (!IsSafeCommandText(from) || !IsSafeCommandText(to)) return FALSE;
  FtpSession* s = ReadySession(h);
  if (!s) return FALSE;
  s->command_state = FTPCMD_RNFR;
  s->abort_mark = 0;
  BOOL renamed = FALSE;
  if (SendAndWait(s, "RNFR", from) == 3) {
    s->command_state = FTPCMD_RNTO;
    renamed = SendAndWait(s, "RNTO", to) == 2;
  }
  if (!renamed) DrainReceiveBuffer(s);
  s->command_state = FTPCMD_NONE;
  return renamed;
}

BOOL FTPPWD(FtpHandle h, LPSTR buffer, int size) {
  FtpSession* s = ReadySession(h);
  if (!s || !buffer || size <= 0) return FALSE;
  s->command_state = FTPCMD_PWD;
  s->abort_mark = 0;
  s->reply_line_length = 0;
  WORD reply_class = SendAndWait(s, "PWD");
  if (reply_class == 5) reply_class = SendAndWait(s, "XPWD");
  s->command_state = FTPCMD_NONE;
  if (reply_class != 2) {
    DrainReceiveBuffer(s);
    return FALSE;
  }
  bool taken = DirectoryFromReply(std::string_view(s->reply_line, std::strlen(s->reply_line)), buffer, size);
  s->reply_line_length = 0;
  return taken ? TRUE : FALSE;
}

FtpResult FTPQUOTE(FtpHandle h, LPCSTR text) { return VerboseOnlyCommand(h, FTPCMD_QUOTE, text, nullptr); }

FtpResult FTPREMOTEHELP(FtpHandle h, LPCSTR topic) {
  return VerboseOnlyCommand(h, FTPCMD_HELP, "HELP", topic);
}

int FTPSETTYPE(FtpHandle h, int type) {
  FtpSession* s = SessionFromHandle(h);
  if (!s) return FTPERR_BAD_HANDLE;
  if (type == 0) return s->type_code;
  if (type != FTPTYPE_ASCII && type != FTPTYPE_BINARY) return FTPERR_NEGATIVE_REPLY;
  if (!IsConnected(s)) return FTPERR_NOT_CONNECTED;
  if (s->command_state != FTPCMD_NONE || s->busy_mark) return FTPERR_BUSY;
  const FtpTransferType& wanted = g_ftp_types[type - 1];
  WORD reply_class = SendAndWait(s, "TYPE", wanted.letter);
  if (reply_class == 0) return FTPERR_NOT_CONNECTED;  // no reply: the server did not refuse
  if (reply_class != 2) {
    DrainReceiveBuffer(s);
    return FTPERR_NEGATIVE_REPLY;
  }
  CopyBounded(s->type_name, sizeof s->type_name, wanted.name);
  s->type_code = wanted.code;
  s->type_confirmed = 1;
  return type;
}

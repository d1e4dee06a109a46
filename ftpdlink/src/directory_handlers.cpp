// CWD, MKD, RMD and PWD: the application keeps the current directory and
// does the work; the engine words the reply from its verdict. An answer
// the engine does not know is a refusal.
#include <cstring>

#include "handler_support.h"
#include "handlers.h"
#include "notify.h"
#include "reply.h"

namespace ftpd {

namespace {

// Answers CWD, MKD and RMD through one routine driven by a constant record per command, and PWD
// through a handler of its own. The argument is copied into a buffer that goes to the application,
// and the verdict that comes back selects the reply; nothing here touches the file system.
// Handlers return the verdict so that the dispatcher can answer FTPD_NOT_LOGGED_IN with 530.
struct DirectoryVerdicts {
  int code;
  const char* missing_argument;  // 550 with an empty "%s"
  int failed, ok, denied;
  int failed_reply;
  const char* failed_text;  // "%s" = the argument
};

constexpr DirectoryVerdicts kCwd{FTPD_CMD_CWD, "%s: CWD requires parameter.", FTPD_CWD_NODIR, FTPD_CWD_OK,
                                 FTPD_CWD_DENIED, 550, "%s: no such directory."};
// This failure text has no "%s", so the argument passed along with it goes unused.
constexpr DirectoryVerdicts kMkd{FTPD_CMD_MKD, "%s: MKD requires parameter.", FTPD_MKD_FAILED, FTPD_MKD_OK,
                                 FTPD_MKD_DENIED, 551, "Unable to make directory"};
constexpr DirectoryVerdicts kRmd{FTPD_CMD_RMD, "%s: RMD requires parameter.", FTPD_RMD_FAILED, FTPD_RMD_OK,
                                 FTPD_RMD_DENIED, 551, "Unable to remove directory."};

int HandleDirectory(int slot, const FtpdArgs& args, const DirectoryVerdicts& v) {
  if (!RequireLogin(slot)) return 0;
  if (!HasPathArgument(args)) {
    Reply(slot, 550, v.missing_argument, "");
    return 0;
  }
  // Kept apart from the buffer, which the application may overwrite: replies quote what the client
  // sent.
  const char* argument = PathArgument(args);
  char buffer[kPathSize];
  if (!CopyIntoNotice(slot, argument, buffer, sizeof buffer)) return 0;
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, v.code, buffer, sizeof buffer);
  // Stays silent in two cases: the client is gone, or the dispatcher will send the 530 and a reply
  // here would be a second one.
  if (!StillHeld(hold) || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  // The reply names the word from the line, so an alias such as XMKD is confirmed under its own
  // name.
  if (verdict == v.ok)
    Reply(slot, 250, "%s command successful.", args.words[0]);
  else if (verdict == v.failed)
    Reply(slot, v.failed_reply, v.failed_text, argument);
  else
    Reply(slot, 550, "%s: permission denied.", argument);
  return verdict;
}

}  // namespace

int HandleCwd(int slot, const FtpdCommand&, const FtpdArgs& args) { return HandleDirectory(slot, args, kCwd); }
int HandleMkd(int slot, const FtpdCommand&, const FtpdArgs& args) { return HandleDirectory(slot, args, kMkd); }
int HandleRmd(int slot, const FtpdCommand&, const FtpdArgs& args) { return HandleDirectory(slot, args, kRmd); }

int HandlePwd(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (!RequireLogin(slot)) return 0;
  // Zeroed, so that the reply quotes an empty text if the application accepts but writes nothing.
  char buffer[FTPD_PWD_BUFFER] = {};
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, FTPD_CMD_PWD, buffer, sizeof buffer);
  if (!StillHeld(hold) || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  if (verdict == FTPD_HANDLED)
    Reply(slot, 257, "\"%s\" is current directory.", buffer);
  else
    Reply(slot, 550, "%s: permission denied.", args.words[0]);
  return verdict;
}

}  // namespace ftpd

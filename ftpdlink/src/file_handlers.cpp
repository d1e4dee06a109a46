// RNFR, RNTO and DELE. Each goes ahead only on the application's explicit
// permission; any other answer is a refusal.
#include "win/dosrt.h"

#include <cstring>

#include "handler_support.h"
#include "handlers.h"
#include "notify.h"
#include "reply.h"

namespace ftpd {

namespace {

// Asks the application about a path argument; the buffer then holds the
// local path. Returns the verdict, or -1 when the handler has answered.
int AskAboutPath(int slot, int code, const char* argument, char (&buffer)[kPathSize]) {
  if (!CopyIntoNotice(slot, argument, buffer, sizeof buffer)) return -1;
  // Taken before the notice, during which the connection may end; a verdict for a lost client
  // becomes -1.
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, code, buffer, sizeof buffer);
  if (!StillHeld(hold)) return -1;
  return verdict;
}

}  // namespace

// First half of a rename: stores the local path the application left in the buffer, for HandleRnto
// to use on a later line.
int HandleRnfr(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (!RequireLogin(slot)) return 0;
  if (!HasPathArgument(args)) {
    Reply(slot, 501, "RNFR command needs parameter.");
    return 0;
  }
  FtpdSession& s = Slot(slot);
  const char* argument = PathArgument(args);
  // Cleared before anything can fail, so a refused RNFR leaves no earlier name behind for RNTO.
  s.rename_from[0] = '\0';
  char buffer[kPathSize];
  int verdict = AskAboutPath(slot, FTPD_CMD_RNFR, argument, buffer);
  // A negative verdict needs no further reply, and the dispatcher answers FTPD_NOT_LOGGED_IN
  // itself.
  if (verdict < 0 || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  if (verdict != FTPD_RENAME_OK) {
    Reply(slot, 550, "%s: Write permission denied.", argument);
    return verdict;
  }
  // Copies the whole array, which works because both are kPathSize bytes long.
  std::memcpy(s.rename_from, buffer, sizeof s.rename_from);
  struct _stat status;
  if (_stat(s.rename_from, &status) != 0)
    Reply(slot, 550, "%s: %s.", argument, ErrorText(errno));
  else
    Reply(slot, 350, "File exists, ready for destination name.");
  return verdict;
}

// Second half of a rename: the application is asked about the destination only, while the source
// is the name kept in the slot. PrepareSlot empties that name, so it never passes to the next
// client.
int HandleRnto(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (!RequireLogin(slot)) return 0;
  if (!HasPathArgument(args)) {
    Reply(slot, 501, "RNTO command needs parameter.");
    return 0;
  }
  const char* argument = PathArgument(args);
  char buffer[kPathSize];
  int verdict = AskAboutPath(slot, FTPD_CMD_RNTO, argument, buffer);
  if (verdict < 0 || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  if (verdict != FTPD_RENAME_OK) {
    Reply(slot, 550, "%s: Write permission denied.", argument);
    return verdict;
  }
  // Both names are local paths by now; the system's own error text goes out with 553.
  if (_rename(Slot(slot).rename_from, buffer) != 0)
    Reply(slot, 553, "rename: %s.", ErrorText(errno));
  else
    Reply(slot, 200, "RNTO command okay.");
  return verdict;
}

// Works in one step and keeps nothing in the slot: permission is asked and the file removed while
// handling the same line.
int HandleDele(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (!RequireLogin(slot)) return 0;
  if (!HasPathArgument(args)) {
    Reply(slot, 501, "DELE command needs parameter.");
    return 0;
  }
  const char* argument = PathArgument(args);
  char buffer[kPathSize];
  int verdict = AskAboutPath(slot, FTPD_CMD_DELE, argument, buffer);
  if (verdict < 0 || verdict == FTPD_NOT_LOGGED_IN) return verdict;
  // Deleting has its own permission value, apart from the FTPD_RENAME_OK that both rename commands
  // test.
  if (verdict != FTPD_DELE_OK) {
    Reply(slot, 550, "%s: Delete permission denied.", argument);
    return verdict;
  }
  // Removes the path from the buffer, but the error reply quotes the client's argument, so the
  // local path is not shown. _unlink removes files, not directories.
  if (_unlink(buffer) != 0)
    Reply(slot, 550, "%s : %s", argument, ErrorText(errno));
  else
    Reply(slot, 200, "DELE command okay.");
  return verdict;
}

}  // namespace ftpd

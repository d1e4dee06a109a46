// USER, PASS and QUIT.
#include <cstring>

#include "handler_support.h"
#include "handlers.h"
#include "notify.h"
#include "reply.h"

namespace ftpd {

int HandleUser(int slot, const FtpdCommand&, const FtpdArgs& args) {
  FtpdSession& s = Slot(slot);
  s.need_user = 0;  // a new login attempt
  if (!HasPathArgument(args)) {
    s.user_refused = 1;
    Reply(slot, 501, "USER command needs parameter.");
    return 0;
  }
  const char* name = PathArgument(args);
  char buffer[kWordBufferSize];
  if (!CopyIntoNotice(slot, name, buffer, sizeof buffer)) {
    s.user_refused = 1;
    return 0;
  }
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, FTPD_CMD_USER, buffer, sizeof buffer);
  if (!StillHeld(hold)) return 0;
  switch (verdict) {
    case FTPD_USER_NEEDPASS:
    case FTPD_USER_UNKNOWN:
      s.user_refused = 0;
      Reply(slot, 331, "Password required for %s.", name);
      break;
    case FTPD_USER_OK:
      s.user_refused = 0;
      s.logged_in = 1;
      Reply(slot, 230, "User %s logged in.", name);
      break;
    case FTPD_USER_REJECTED:
      s.user_refused = 1;
      Reply(slot, 550, "Rejected. Only one user '%s' can login.", name);
      break;
    case FTPD_NOT_LOGGED_IN:
      s.user_refused = 1;  // the dispatcher answers 530
      break;
    default:
      // No answer the engine knows: no login, and the client is told so.
      s.user_refused = 1;
      Reply(slot, 530, "Login incorrect.");
      break;
  }
  return verdict;
}

int HandlePass(int slot, const FtpdCommand&, const FtpdArgs& args) {
  FtpdSession& s = Slot(slot);
  if (s.need_user) {
    // The last PASS was refused: a password alone never tries again.
    Reply(slot, 503, "Login with USER first.");
    return 0;
  }
  if (s.user_refused) {
    // The account named by USER was refused: no password can log it in.
    s.need_user = 1;
    Reply(slot, 530, "Login incorrect.");
    return 0;
  }
  char buffer[kWordBufferSize];
  if (!CopyIntoNotice(slot, PathArgument(args), buffer, sizeof buffer)) return 0;
  ClientHold hold = HoldClient(slot);
  int verdict = NotifyApplication(slot, FTPD_CMD_PASS, buffer, sizeof buffer);
  if (!StillHeld(hold)) return 0;
  if (verdict == FTPD_PASS_OK) {
    s.logged_in = 1;
    Reply(slot, 230, "User %s logged in.", buffer);
  } else {
    s.need_user = 1;
    Reply(slot, 530, "Login incorrect.");
  }
  return verdict;
}

int HandleQuit(int slot, const FtpdCommand&, const FtpdArgs&) {
  FtpdSession& s = Slot(slot);
  ClientHold hold = HoldClient(slot);
  Reply(slot, 221, "Goodbye.");
  // The slot may serve another client by now: its connection is not ours.
  if (!StillHeld(hold)) return 1;
  // Logged out for good: nothing the client still sends is carried out.
  s.logged_in = 0;
  s.user_refused = 0;
  s.need_user = 0;
  s.quitting = 1;
  if (s.control_socket != INVALID_SOCKET) {
    WSAAsyncSelect(s.control_socket, s.hidden_window, kMsgControl, FD_READ | FD_CLOSE);
    shutdown(s.control_socket, 1);
  }
  NotifyApplication(slot, FTPD_CMD_QUIT);
  return 1;
}

}  // namespace ftpd

// HELP, NOOP and the commands answered as not implemented.
#include <cstring>

#include "handler_support.h"
#include "handlers.h"
#include "help_text.h"
#include "notify.h"
#include "reply.h"
#include "send_blocking.h"

namespace ftpd {

// Answers HELP from the command table itself, so a new table entry shows up without a change here,
// and gives NOOP and unimplemented commands fixed replies. HandleHelp sends the built text with
// SendBlocking, because Reply makes a single short line.
size_t BuildHelpText(char (&text)[kHelpTextSize]) {
  std::memset(text, 0, sizeof text);
  size_t n = 0;
  auto put = [&](const char* s) {
    // Stops one byte early so that the zeroed last byte still ends the text; what does not fit is
    // dropped.
    for (; *s && n + 1 < sizeof text; ++s) text[n++] = *s;
  };
  put("214-The following commands are recognized, * => unimplemented\r\n");
  int count = 0;
  for (const FtpdCommand* e = CommandTable(); e->word; ++e) {
    put(e->word);
    for (size_t pad = std::strlen(e->word); pad < 4; ++pad) put(" ");
    put(e->implemented ? "    " : "*   ");
    if (++count % 6 == 0) put("\r\n");
  }
  put("\r\n");
  put("214 End of help list\r\n");
  return n;
}

int HandleHelp(int slot, const FtpdCommand&, const FtpdArgs&) {
  char text[kHelpTextSize];
  size_t length = BuildHelpText(text);
  // Sending may pump messages and so release the slot; the hold tells whether the log line still
  // belongs to this client.
  ClientHold hold = HoldClient(slot);
  SendBlocking(Slot(slot).control_socket, text, length, &hold);
  if (StillHeld(hold)) LogToApplication(slot, text);
  return 1;
}

int HandleNoop(int slot, const FtpdCommand&, const FtpdArgs&) {
  Reply(slot, 200, "OK.");
  return 1;
}

int HandleNotImplemented(int slot, const FtpdCommand&, const FtpdArgs&) {
  Reply(slot, 502, "Command not implemented.");
  return 1;
}

}  // namespace ftpd

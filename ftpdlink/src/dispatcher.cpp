// The dispatcher.
#include "dispatcher.h"

#include <cstring>

#include "command_table.h"
#include "engine_state.h"
#include "notify.h"
#include "reply.h"

namespace ftpd {

namespace {

bool IsPassLine(const FtpdArgs& args) {
  const FtpdCommand* e = args.word_count > 0 ? FindCommand(args.words[0]) : nullptr;
  return e && e->code == FTPD_CMD_PASS;
}

// A PORT argument has at least 12 characters and exactly five commas.
bool PortArgumentLooksRight(const FtpdArgs& args) {
  if (args.word_count < 2) return false;
  const char* a = args.words[1];
  if (std::strlen(a) < 12) return false;
  int commas = 0;
  for (; *a; ++a) commas += *a == ',';
  return commas == 5;
}

}  // namespace

void DispatchLine(int slot, const char* line) {
  FtpdArgs args;
  SplitWords(line, args);
  TakeRestOfLine(line, args);
  ClientHold hold = HoldClient(slot);
  LogToApplication(slot, IsPassLine(args) ? "PASS" : line);
  // An application that gave up the slot in its log notice has ended this
  // client: its line is not carried out for whoever the slot serves now.
  if (!StillHeld(hold)) return;

  const FtpdCommand* entry = args.word_count > 0 ? FindCommand(args.words[0]) : nullptr;
  if (entry && entry->code == FTPD_CMD_PORT && !PortArgumentLooksRight(args)) entry = nullptr;
  if (!entry) {
    Reply(slot, 500, "'%s': command not understood.", line);
    return;
  }
  int verdict = entry->handler(slot, *entry, args);
  if (verdict == FTPD_NOT_LOGGED_IN && StillHeld(hold)) Reply(slot, 530, "Please login with USER and PASS.");
}

}  // namespace ftpd

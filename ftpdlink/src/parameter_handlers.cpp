// TYPE, STRU and MODE: accepted or refused, nothing stored (files always
// move as their exact bytes).
#include "handler_support.h"
#include "handlers.h"
#include "reply.h"

namespace ftpd {

// Answers TYPE, STRU and MODE by the first letter of the parameter alone, in either case. Each
// handler refuses a missing parameter with 501, then replies 200 for a supported value, 504 for a
// known but unsupported one and 501 for any other. No login is asked for here, and each path
// returns 1.
int HandleType(int slot, const FtpdCommand&, const FtpdArgs& args) {
  // The count includes the command word, so "TYPE I" gives 2 and words[1] exists only from there
  // on.
  if (args.word_count < 2) {
    Reply(slot, 501, "TYPE command needs parameter.");
    return 1;
  }
  const char* a = args.words[1];
  // Further words are not looked at: "TYPE A N" is answered just like "TYPE A".
  switch (a[0]) {
    case 'A': case 'a': Reply(slot, 200, "Type set to ASCII."); break;
    case 'I': case 'i': Reply(slot, 200, "Type set to IMAGE."); break;
    case 'E': case 'e': case 'L': case 'l': Reply(slot, 504, "Type not implemented: %s", a); break;
    default: Reply(slot, 501, "Unknown type: %s", a); break;
  }
  return 1;
}

int HandleStru(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (args.word_count < 2) {
    Reply(slot, 501, "STRU command requires parameter.");
    return 1;
  }
  const char* a = args.words[1];
  switch (a[0]) {
    case 'F': case 'f': Reply(slot, 200, "Structure set to FILE."); break;
    case 'P': case 'p': case 'R': case 'r': Reply(slot, 504, "We only support FILE structure."); break;
    default: Reply(slot, 501, "Unknown structure: %s", a); break;
  }
  return 1;
}

int HandleMode(int slot, const FtpdCommand&, const FtpdArgs& args) {
  if (args.word_count < 2) {
    Reply(slot, 501, "MODE command requires parameter.");
    return 1;
  }
  const char* a = args.words[1];
  switch (a[0]) {
    case 'S': case 's': Reply(slot, 200, "Mode set to STREAM."); break;
    case 'B': case 'b': case 'C': case 'c': Reply(slot, 504, "We only support STREAM mode."); break;
    default: Reply(slot, 501, "Unknown mode: %s", a); break;
  }
  return 1;
}

}  // namespace ftpd

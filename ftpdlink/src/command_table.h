// The engine's command table: command word, command code and handler, in
// the order the HELP list shows them.
#pragma once

#include "win/types.h"
#include "word_splitter.h"

namespace ftpd {

struct FtpdCommand;
// A handler gets the slot, its table entry and the line's words; it returns
// the application's verdict when it asked, otherwise 0 or 1.
using CommandHandler = int (*)(int slot, const FtpdCommand& entry, const FtpdArgs& args);

struct FtpdCommand {
  const char* word;  // null ends the table
  WORD code;
  CommandHandler handler;
  int implemented;
};

// The table, ended by an entry whose word is null.
const FtpdCommand* CommandTable();
// The entry for a command word (ASCII letters compared without regard to
// case), or null.
const FtpdCommand* FindCommand(const char* word);

}  // namespace ftpd

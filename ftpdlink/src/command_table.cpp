// The command table and its lookup.
#include "command_table.h"

#include "handlers.h"

namespace ftpd {

namespace {

// Resolves a client's command word to a code and handler by scanning a constant table from the top
// and returning a pointer to the matching row, so no entry is copied. Aliases are separate rows
// that share code and handler: CWD and XCWD both give 300, MKD and XMKD both give 307. The last
// field of a row is 0 exactly where the handler is HandleNotImplemented, so the two must change
// together.
constexpr FtpdCommand kTable[] = {
    {"PASS", 275, HandlePass, 1},
    {"ACCT", 276, HandleNotImplemented, 0},
    {"REIN", 277, HandleNotImplemented, 0},
    {"USER", 274, HandleUser, 1},
    {"QUIT", 278, HandleQuit, 1},
    {"PORT", 279, HandlePort, 1},
    {"PASV", 280, HandleNotImplemented, 0},
    {"TYPE", 281, HandleType, 1},
    {"STRU", 282, HandleStru, 1},
    {"MODE", 283, HandleMode, 1},
    {"RETR", 284, HandleRetr, 1},
    {"STOR", 285, HandleStor, 1},
    {"APPE", 286, HandleAppe, 1},
    {"MLFL", 287, HandleNotImplemented, 0},
    {"MAIL", 288, HandleNotImplemented, 0},
    {"MSND", 289, HandleNotImplemented, 0},
    {"MSOM", 290, HandleNotImplemented, 0},
    {"MSAM", 291, HandleNotImplemented, 0},
    {"MRSQ", 292, HandleNotImplemented, 0},
    {"MRCP", 293, HandleNotImplemented, 0},
    {"ALLO", 294, HandleNotImplemented, 0},
    {"REST", 295, HandleNotImplemented, 0},
    {"RNFR", 296, HandleRnfr, 1},
    {"RNTO", 297, HandleRnto, 1},
    {"ABOR", 298, HandleNotImplemented, 0},
    {"DELE", 299, HandleDele, 1},
    {"CWD", 300, HandleCwd, 1},
    {"XCWD", 300, HandleCwd, 1},
    {"LIST", 301, HandleList, 1},
    {"NLST", 302, HandleNlst, 1},
    {"SITE", 303, HandleNotImplemented, 0},
    {"STAT", 304, HandleNotImplemented, 0},
    {"HELP", 305, HandleHelp, 1},
    {"NOOP", 306, HandleNoop, 1},
    {"XMKD", 307, HandleMkd, 1},
    {"XRMD", 308, HandleRmd, 1},
    {"XPWD", 309, HandlePwd, 1},
    {"MKD", 307, HandleMkd, 1},
    {"RMD", 308, HandleRmd, 1},
    {"PWD", 309, HandlePwd, 1},
    {"XCUP", 310, HandleNotImplemented, 0},
    {nullptr, 0, nullptr, 0},
};

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Stops at the first differing letter or at the end of the shorter word.
bool SameWord(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
  // True only if both words ended together: "MK" against "MKD" compares the zero with 'D' and
  // fails.
  return *a == *b;
}

}  // namespace

const FtpdCommand* CommandTable() { return kTable; }

const FtpdCommand* FindCommand(const char* word) {
  if (!word) return nullptr;
  // The null word is the only stop, so the closing row must stay last.
  for (const FtpdCommand* e = kTable; e->word; ++e)
    if (SameWord(e->word, word)) return e;
  return nullptr;
}

}  // namespace ftpd

// Splitting a command line into words, and taking the rest of a line after
// its command word as one argument.
#pragma once

#include <cstddef>

namespace ftpd {

constexpr int kMaxWords = 10;
constexpr size_t kWordBufferSize = 301;

// The words of one command line. The first word is the command, the second
// its argument; `rest` is everything after the command word, for commands
// that take a path or a name (which may hold blanks).
struct FtpdArgs {
  int word_count = 0;
  const char* words[kMaxWords + 1] = {};
  const char* input = nullptr;  // where splitting goes on in the line
  char* output = nullptr;       // where the next word is written
  char buffer[kWordBufferSize] = {};
  char rest[kWordBufferSize] = {};
  int has_rest = 0;
};

// Splits the line (which holds no CR LF pair): blanks and tabs separate
// words, a double-quoted part is taken as it is without its quotes, an LF
// ends the splitting. At most ten words are kept.
void SplitWords(const char* line, FtpdArgs& args);

// The text after the command word: leading and trailing blanks and tabs
// skipped, quoted parts taken as they are without their quotes, up to an
// LF or the end of the line.
// Empty when the line has nothing after its command word.
void TakeRestOfLine(const char* line, FtpdArgs& args);

}  // namespace ftpd

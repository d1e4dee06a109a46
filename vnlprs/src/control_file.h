// The LPD control file and command lines as they arrive: bytes gathered
// into whole lines across receives (a line longer than a receive is still
// one line), and the lines a job keeps: N (source file name), P (user),
// f and p (text: complete the line ends). Counts of the subcommands are
// read strictly: digits only, within a maximum.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

// Collects bytes into lines ending in LF. A line longer than the buffer
// keeps its first kKept bytes and is still one line.
class LineCollector {
 public:
  static constexpr size_t kKept = 255;
  // Feeds bytes; for every complete line calls take(line) (without its LF).
  template <typename Take>
  void Feed(const BYTE* data, size_t n, Take&& take) {
    for (size_t i = 0; i < n; ++i) {
      char c = char(data[i]);
      if (c == '\n') {
        take(std::string_view(line_, used_));
        used_ = 0;
      } else if (used_ < kKept) {
        line_[used_++] = c;
      }
    }
  }
  // A last line without LF, given once at the end; nothing when empty.
  template <typename Take>
  void Finish(Take&& take) {
    if (used_) take(std::string_view(line_, used_));
    used_ = 0;
  }
  void Reset() { used_ = 0; }

 private:
  char line_[kKept];
  size_t used_ = 0;
};

// What a job takes from its control file.
struct ControlFields {
  char szUser[30] = "";
  char szSource[80] = "";
  int bRaw = 1;  // 0 once an f or p line asks for text printing
  // The data files its print lines name (each once), at most kMaxNames.
  std::vector<std::string> dataFiles;
  static constexpr size_t kMaxNames = 52;
};

// Applies one control-file line to the fields: N, P, and the print lines
// (a lower-case format letter and a data file's name), f and p meaning
// text.
void ApplyControlLine(std::string_view line, ControlFields& fields);

// The count of a subcommand line ("\2" or "\3" then the count, a blank and
// the file name): the count when it is decimal digits only and at most
// max; nothing otherwise (negative, malformed, too large).
std::optional<DWORD> ParseCount(std::string_view operand, DWORD max);

// Bounded copy into a fixed field: at most size - 1 bytes and a NUL.
void CopyField(char* field, size_t size, std::string_view value);

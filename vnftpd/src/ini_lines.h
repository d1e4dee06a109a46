// Lines of a text file on a DOS file handle, as vnftpd.ini is read: each
// line up to its LF (CR before it dropped), at most kIniLineLimit
// characters kept; what is past the limit is dropped so that a long line
// never becomes a line of its own.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "password_scramble.h"

class IniLineReader {
 public:
  explicit IniLineReader(int handle) : handle_(handle) {}
  // The next line without its line end; nothing at the end of the file or
  // on a read error.
  std::optional<std::string> Next();

 private:
  bool Fill();
  int handle_;
  std::array<char, 4096> buffer_{};
  size_t used_ = 0, next_ = 0;
  bool ended_ = false;
};

/*
 * Reads the handle a block at a time and cuts lines from the block, so a line may span two reads;
 * once a read ends or fails, none follows.
 */
#include "ini_lines.h"

#include "win/dosrt.h"

bool IniLineReader::Fill() {
  if (ended_) return false;
  int n = _read(handle_, buffer_.data(), unsigned(buffer_.size()));
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  used_ = size_t(n);
  next_ = 0;
  return true;
}

std::optional<std::string> IniLineReader::Next() {
  std::string line;
  // Separates an empty line, returned as "", from the end.
  bool any = false;
  for (;;) {
    if (next_ == used_ && !Fill()) break;
    any = true;
    char c = buffer_[next_++];
    if (c == '\n') break;
    if (line.size() < kIniLineLimit + 1) line += c;  // one more for a CR before the LF
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kIniLineLimit) line.resize(kIniLineLimit);
  return line;
}

/*
 * Turns the text of a notice into one log line, testing for PASS before the line is cut to length.
 */
#include "command_log.h"

namespace {

bool IsPassCommand(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  std::string_view word = line.substr(start, 4);
  if (word.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    // Clearing bit 20h makes 'p' (70h) into 'P' (50h).
    if ((word[i] & ~0x20) != "PASS"[i]) return false;
  }
  size_t after = start + 4;
  // A longer word such as "PASSIVE" does not count.
  return after == line.size() || line[after] == ' ' || line[after] == '\t';
}

}  // namespace

std::string LogLineOf(std::string_view text) {
  std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  if (IsPassCommand(line)) return "PASS";
  return std::string(line.substr(0, kLogLineBuffer - 1));
}

// The lines of a session's command log: what each log notice of the engine
// adds (a received command, a reply, the help text) and how many lines the
// log keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A log line is drawn from a buffer of this size, its zero included.
constexpr size_t kLogLineBuffer = 250;
// A new line at an index above this one removes the oldest line.
constexpr int kLastLogIndex = 400;

// The log line of a notice's text: the text up to its first CR or LF, cut
// to fit kLogLineBuffer. A command line whose first word is PASS (in any
// letter case) is "PASS" alone, so a password never reaches the log.
std::string LogLineOf(std::string_view text);

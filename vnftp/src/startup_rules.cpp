/*
 * Turns the command line and the stored recent-file entries into plain results. The file test is
 * passed in, so nothing here reads the disk itself.
 */
#include "startup_rules.h"

CommandLine ParseCommandLine(const std::string& line) {
  CommandLine result;
  if (line.empty()) return result;
  if (line == "-") {
    result.kind = CommandLine::kConnectAtOnce;
    return result;
  }
  result.kind = CommandLine::kSessionFile;
  size_t blank = line.find(' ');
  result.file = line.substr(0, blank);
  if (line.find('.') == std::string::npos) result.file += ".ft";
  // For "work -e" the file is "work.ft"; the search starts behind the blank, so a "-e" within the
  // file name does not count.
  if (blank != std::string::npos) result.edit_only = line.find("-e", blank + 1) != std::string::npos;
  return result;
}

RecentFiles PruneRecentFiles(const std::array<std::string, 4>& read,
                             const std::function<bool(const std::string&)>& exists) {
  RecentFiles result;
  size_t kept = 0;
  for (const std::string& entry : read)
    if (!entry.empty() && exists(entry)) result.entries[kept++] = entry;
  result.changed = result.entries != read;
  return result;
}

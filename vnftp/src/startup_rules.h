// The start-up decisions of VNFTP that need no window: how the command
// line reads, and how the recent-file list is pruned of files that are gone.
#pragma once

#include <array>
#include <functional>
#include <string>

struct CommandLine {
  enum Kind { kNewSession, kConnectAtOnce, kSessionFile } kind = kNewSession;
  std::string file;       // the session file (kSessionFile)
  bool edit_only = false; // "-e" after the file name
};
// Empty: a new session; exactly "-": a new session with the connect dialog
// at once; else the text up to the first blank names a session file (".ft"
// appended when the whole line holds no '.'), and "-e" after it opens it
// for editing only.
CommandLine ParseCommandLine(const std::string& line);

// The recent-file entries File1 to File4 as read, the existing ones moved
// to the front in order and the rest emptied. changed tells whether the
// keys must be written again: whenever the list differs from what was read.
struct RecentFiles {
  std::array<std::string, 4> entries;
  bool changed = false;
};
RecentFiles PruneRecentFiles(const std::array<std::string, 4>& read,
                             const std::function<bool(const std::string&)>& exists);

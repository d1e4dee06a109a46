// The print client's command line: "0|1 host user" names a connection
// (LPD or direct); otherwise every word not starting with '-' or '/' is a
// job file. A connection word without both host and user is refused.
#pragma once

#include <string>
#include <vector>

struct PrintCommandLine {
  bool connection = false;
  short protocol = -1;
  std::string host, user;
  std::vector<std::string> jobFiles;
  bool refused = false;  // "0" or "1" without host and user
};

PrintCommandLine ParseCommandLine(const char* line);

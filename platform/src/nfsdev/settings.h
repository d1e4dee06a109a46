// The NFS client device's settings, WIN16.INI [nfsdev]: its time-out for a
// server's answer, how long a broadcast collects answers, and what a PC-NFS
// authentication server would tell (user and group ids, a host's printers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win16::nfsdev {

struct Settings {
  long timeout_ms = 5000;          // Timeout: session milliseconds
  long broadcast_wait_ms = 1000;   // BroadcastWait: session milliseconds
  long user_id = -1;               // UserId: -1 = not set
  long group_id = -1;              // GroupId
  std::vector<uint32_t> groups;    // Groups: "100,200"
  std::vector<std::string> printers;  // Printers: "lp,laser"
};

Settings ReadSettings();
// The time-out in real milliseconds, for calls that wait on the host.
long RealTimeoutMs(long session_ms);

}  // namespace win16::nfsdev

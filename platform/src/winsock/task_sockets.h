// The per-task state of Windows Sockets: start-up count, last error, the
// blocking call and its hook, the static result buffers.
#pragma once

#include <vector>

#include "win/windows.h"
#include "win/winsock.h"

namespace win16::winsock {

struct TaskSockets {
  int startups = 0;
  int last_error = 0;
  bool blocking = false;
  std::vector<SOCKET> blocked_on;  // the sockets the blocking call (or select) waits on
  bool cancelled = false;
  FARPROC hook = nullptr;  // nullptr: the default hook
  bool quit_seen = false;  // WM_QUIT taken by the default hook, posted again afterwards
  int quit_code = 0;
  alignas(8) char host_buffer[MAXGETHOSTSTRUCT];
  alignas(8) char serv_buffer[256];
  alignas(8) char proto_buffer[256];
  char ntoa_buffer[16];
};

}  // namespace win16::winsock

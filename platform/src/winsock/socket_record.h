// What the layer knows of one socket: its host descriptor, its phase, the
// shutdowns, linger and the WSAAsyncSelect registration.
#pragma once

#include <utility>
#include <vector>

#include "win/windows.h"
#include "win/winsock.h"

namespace win16::winsock {

enum class Phase { Fresh, Listening, Connecting, Connected, ConnectFailed };

struct WinSocket {
  SOCKET number = INVALID_SOCKET;
  int fd = -1;
  HTASK owner = 0;
  bool stream = true;
  Phase phase = Phase::Fresh;
  bool nonblocking = false;
  bool send_shut = false;
  bool receive_shut = false;    // shutdown(0 or 2): every later receive fails
  int connect_error = 0;        // outcome of the last connect attempt, until read
  int pending_error = 0;        // a reset seen by peeking, for the next receive
  uint16_t program_port = 0;    // the port the program bound, when the port map moved it
  uint16_t peer_program_port = 0;  // the port the program connected to, when mapped
  bool linger_on = false;       // SO_LINGER on; off is SO_DONTLINGER, the graceful close
  uint16_t linger_seconds = 0;
  bool broadcast = false;
  // WSAAsyncSelect: the window and message, the events asked for, those that
  // may be posted now (each posted one waits for its re-enabling call).
  HWND hwnd = 0;
  UINT message = 0;
  long selected = 0;
  long enabled = 0;
  HTASK notice_task = 0;
  // Every window and message the socket was selected to: notices of an
  // earlier registration may still be queued when it closes.
  std::vector<std::pair<HWND, UINT>> registrations;
  bool close_seen = false;   // the peer's close is known (FD_CLOSE goes once)
  bool quiet = false;        // a hang-up with nothing to post: not polled until re-enabled
};

}  // namespace win16::winsock

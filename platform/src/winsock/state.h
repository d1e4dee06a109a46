// The Windows Sockets tables: the layer's socket numbers and what each
// socket is doing, and the per-task state (start-up count, last error, the
// blocking call and its hook, the static result buffers). Every access is
// under core::TableLock().
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/core.h"
#include "win/windows.h"
#include "win/winsock.h"
#include "winsock/host_socket.h"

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

std::recursive_mutex& Lock();  // core::TableLock()

// Sockets by number; nullptr when the number names no socket.
WinSocket* FindSocket(SOCKET s);
SOCKET AddSocket(const WinSocket& socket);  // INVALID_SOCKET when the table is full
void RemoveSocket(SOCKET s);
std::vector<SOCKET> SocketsOf(HTASK task);
std::map<SOCKET, WinSocket>& AllSockets();

// The calling task's state (a thread that is no task shares task 0's).
TaskSockets& ThisTask();
void ForgetTask(HTASK task);
void ForgetAllTasks();  // the session ended

// Records the error for WSAGetLastError and returns SOCKET_ERROR.
int Fail(int error);
// Checks what every call on a socket checks first: Windows Sockets started
// by this task, no blocking call running. Sets the error and returns false.
bool Enter();
// Enter, then the socket: nullptr (WSAENOTSOCK set) when it is unknown.
WinSocket* EnterSocket(SOCKET s);

// Settles a connect in progress without waiting: Connected or ConnectFailed
// (connect_error set) once the host has decided. True when settled.
bool SettleConnect(WinSocket& s);

// Closes a socket as closesocket does, without the checks: drops its
// queued notices, applies its linger setting.
// A blocking call of another task on the socket ends (WSAENOTSOCK): its wait
// is woken, since a host descriptor closed under a poll() never wakes it, and
// so is the wait of the window's task, whose poll() keeps the host socket
// open while it lasts.
void CloseNow(SOCKET s);

// Peeks one byte of a stream socket; a reset found this way (which the host
// reports only once) is kept for the next receive.
int Peek(WinSocket& s);

// Posts a notice outside the table lock.
struct Notice {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
void PostNotices(const std::vector<Notice>& notices);
// The re-enabling calls: after recv (data left posts FD_READ again), after a
// send that would block, after accept, after connect.
void ReenableAfterReceive(SOCKET s);
void Reenable(SOCKET s, long events);
// A registration changed: wake the task whose wait polls the socket.
void WakeNoticeTask(const WinSocket& s);

// Settings from WIN16.INI [winsock], read when a task starts Windows Sockets.
void LoadSettings();
uint16_t MapPort(uint16_t program_port);   // the host port for bind and connect
std::vector<uint32_t> BroadcastTargets();  // network order
std::string Description();

}  // namespace win16::winsock

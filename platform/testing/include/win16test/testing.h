// Test support: a session in a temporary root with the test's thread as its
// task, a caller window that records what it receives, a pump that waits for
// a message with a time limit, free loopback ports and peer processes.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

namespace win16test {

// A session rooted in a new temporary directory; the constructing thread
// becomes a task holding the session lock. Extra WIN16.INI lines may be
// given as {section, key, value} before the session starts (e.g. the clock
// speed or a port map). The directory is removed at the end.
struct IniSetting {
  std::string section, key, value;
};
class Session {
 public:
  explicit Session(const std::vector<IniSetting>& win16_ini = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::string& root() const { return root_; }  // host directory of C:
  std::string HostPath(const std::string& relative) const { return root_ + "/" + relative; }
  HINSTANCE instance() const { return instance_; }

 private:
  std::string root_;
  HINSTANCE instance_ = 0;
};

// One message as the caller window received it.
struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string text;  // for messages whose lParam points to text (set with CaptureText)
};

// A hidden top-level window of the test's task that records every message
// at or above WM_USER (and WM_TIMER), in order.
class CallerWindow {
 public:
  CallerWindow();
  ~CallerWindow();
  HWND hwnd() const { return hwnd_; }
  // lParam of these messages is copied as a NUL-terminated string when received
  // (the text is valid only during the call, as with a verbose channel).
  void CaptureText(UINT message) { text_messages_.push_back(message); }
  std::vector<Received>& received() { return received_; }
  // Messages received with this number, in order.
  std::vector<Received> Of(UINT message) const;
  void Clear() { received_.clear(); }

  // Dispatches the task's messages until a message of this number arrives
  // (after the ones already received) or time_limit_ms of real time pass.
  std::optional<Received> WaitFor(UINT message, int time_limit_ms = 10000);

 private:
  static LRESULT Proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = 0;
  std::vector<Received> received_;
  std::vector<UINT> text_messages_;
};

// A second task: a thread attached as a task that makes one top-level window
// of the given (already registered) class and runs its message loop until
// the task gets WM_QUIT. The destructor ends it, pumping the test's own task
// meanwhile so that sends between the two never deadlock.
class WindowTask {
 public:
  explicit WindowTask(const char* class_name);
  ~WindowTask();
  WindowTask(const WindowTask&) = delete;
  WindowTask& operator=(const WindowTask&) = delete;
  HWND hwnd() const { return hwnd_; }
  HTASK task() const { return task_; }

 private:
  std::thread thread_;
  std::atomic<HWND> hwnd_{0};
  std::atomic<HTASK> task_{0};
  std::atomic<bool> ended_{false};
};

// Dispatches the task's messages until pred() holds or the time limit passes.
bool PumpUntil(const std::function<bool()>& pred, int time_limit_ms = 10000);
// Dispatches for a while (real milliseconds).
void PumpFor(int real_ms);

// A TCP port on 127.0.0.1 that nothing listens on at the time of the call.
int FreePort();
// A new temporary host directory (removed by the caller or at exit).
std::string TempDir(const std::string& tag);
std::string Sha256OfFile(const std::string& host_path);
// Writes count pseudo-random bytes (seeded) to a host file.
void WriteRandomFile(const std::string& host_path, size_t count, unsigned seed = 1);

// A child process started without a shell, stopped (SIGTERM, then SIGKILL)
// when the object goes, and killed by the system when the test process ends
// first (the signal follows the thread that started it: start peers from the
// test's own thread). Its standard output and error go to a log file of its
// own, never to the test's; Output() reads it. WaitForPort waits until
// 127.0.0.1:port accepts.
class PeerProcess {
 public:
  PeerProcess() = default;
  PeerProcess(const std::vector<std::string>& argv, const std::string& workdir = "");
  ~PeerProcess();
  PeerProcess(PeerProcess&& other) noexcept;
  PeerProcess& operator=(PeerProcess&& other) noexcept;
  bool WaitForPort(int port, int time_limit_ms = 15000) const;
  bool running() const;
  // Waits for the process to end: its exit status (128 + signal when killed),
  // -1 when it is still running at the time limit.
  int Wait(int time_limit_ms = 30000);
  int pid() const { return pid_; }
  void Stop();
  std::string Output() const;

 private:
  void Reaped(int status) const;
  mutable int pid_ = -1;
  mutable int exit_code_ = -1;
  std::string log_;
};

// A real FTP server: Debian's pyftpdlib on 127.0.0.1:port over dir. With no
// users it serves dir anonymously with write rights; users are
// {name, password} with full rights on dir; anonymous is added as well when
// anonymous is true. Returns a stopped process when it does not come up.
struct FtpUser {
  std::string name, password;
};
PeerProcess StartPyftpdlib(int port, const std::string& dir, const std::vector<FtpUser>& users = {},
                           bool anonymous = true, const std::string& extra_python = "");

}  // namespace win16test

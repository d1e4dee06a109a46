// The session: its root directory (drive C:), the Windows directory with its
// default profile files, the module directory, and the hooks by which the
// other parts of the layer start and end with it.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/core.h"
#include "core/modules.h"
#include "core/task.h"
#include "user/user_internal.h"
#include "win/kernel.h"

namespace win16::core {
namespace {

struct SessionState {
  bool running = false;
  std::string root;
  std::string module_dir;
  std::vector<std::pair<void (*)(), void (*)()>> hooks;
  std::mutex ended_lock;
  std::condition_variable ended;
};

SessionState& State() {
  static SessionState state;
  return state;
}

std::string DefaultRoot() {
  if (const char* env = getenv("WIN16_ROOT"); env && *env) return env;
  if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/win16";
  const char* home = getenv("HOME");
  return std::string(home ? home : "/tmp") + "/.local/share/win16";
}

// The module directory is where the layer's own shared object lies, unless
// WIN16_MODULES names another.
std::string FindModuleDir() {
  if (const char* env = getenv("WIN16_MODULES"); env && *env) return env;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindModuleDir), &info) && info.dli_fname)
    return std::filesystem::path(info.dli_fname).parent_path().string();
  return ".";
}

// Written whole under a temporary name and then linked into place, so that
// a second session starting on the same root at once never reads half a
// file and a file already there is never replaced.
void WriteIfMissing(const std::filesystem::path& path, const char* text) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return;
  std::string temp = path.string() + ".new" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      unlink(temp.c_str());
      return;
    }
  }
  if (link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: a plain rename, still whole.
    if (!std::filesystem::exists(path, ec)) std::filesystem::rename(temp, path, ec);
  }
  unlink(temp.c_str());
}

const char kWinIni[] =
    "[windows]\r\n"
    "NetWarn=1\r\n"
    "device=\r\n"
    "\r\n"
    "[devices]\r\n"
    "\r\n"
    "[PrinterPorts]\r\n"
    "\r\n"
    "[ports]\r\n"
    "LPT1:=\r\n"
    "LPT2:=\r\n"
    "LPT3:=\r\n"
    "FILE:=\r\n";

const char kSystemIni[] =
    "[boot]\r\n"
    "network.drv=\r\n"
    "\r\n"
    "[386Enh]\r\n";

const char kWin16Ini[] =
    "; Settings of the layer that stands in for Windows.\r\n"
    "[clock]\r\n"
    "speed=1\r\n"
    "\r\n"
    "[winsock]\r\n"
    "\r\n"
    "[drives]\r\n";

const char kVantrelIni[] =
    "[PELMOR]\r\n"
    "DEFPATH=C:\\VANTREL\r\n"
    "HOSTSPATH=C:\\VANTREL\r\n";

// Tasks still running when the session ends are told to quit, as the
// session's end ends them in Windows, and are given a while to do so. The
// caller keeps answering what they send it meanwhile.
void EndOtherTasks() {
  using Clock = std::chrono::steady_clock;
  const HTASK me = CurrentTask();
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  std::vector<HTASK> told;
  for (;;) {
    std::vector<HTASK> left;
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      for (auto& task : AllTasks()) {
        if (task->handle == me || !task->alive) continue;
        left.push_back(task->handle);
        if (std::find(told.begin(), told.end(), task->handle) != told.end()) continue;
        told.push_back(task->handle);
        task->quit = true;
        task->quit_code = 0;
        WakeTask(task->handle);
      }
    }
    if (left.empty()) return;
    if (Clock::now() >= deadline) {
      for (HTASK task : left) fprintf(stderr, "win16: task %04X did not end with the session\n", unsigned(task));
      return;
    }
    if (me) {
      MSG msg;
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
      TaskWait(nullptr, 0, 10L * ClockSpeed());
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

}  // namespace

bool StartSession(const SessionOptions& options) {
  SessionState& s = State();
  if (s.running) return true;
  s.root = options.root.empty() ? DefaultRoot() : options.root;
  // Drive C: stays where it was given, whatever the host directory becomes.
  if (std::error_code ec; !s.root.empty()) {
    std::string absolute = std::filesystem::absolute(s.root, ec).lexically_normal().string();
    if (!ec) s.root = absolute;
    while (s.root.size() > 1 && s.root.back() == '/') s.root.pop_back();
  }
  s.module_dir = FindModuleDir();
  std::error_code ec;
  std::filesystem::path root(s.root);
  std::filesystem::create_directories(root / "WINDOWS" / "SYSTEM", ec);
  std::filesystem::create_directories(root / "VANTREL", ec);
  if (!std::filesystem::is_directory(root / "WINDOWS", ec)) return false;
  WriteIfMissing(root / "WINDOWS" / "WIN.INI", kWinIni);
  WriteIfMissing(root / "WINDOWS" / "SYSTEM.INI", kSystemIni);
  WriteIfMissing(root / "WINDOWS" / "WIN16.INI", kWin16Ini);
  WriteIfMissing(root / "WINDOWS" / "VANTREL.INI", kVantrelIni);
  s.running = true;
  SetClockSpeed(int(GetPrivateProfileInt("clock", "speed", 1, "WIN16.INI")));
  auto hooks = s.hooks;
  for (auto& [start, end] : hooks)
    if (start) start();
  return true;
}

void EndSession() {
  SessionState& s = State();
  if (!s.running) return;
  EndOtherTasks();
  EndModules();
  auto hooks = s.hooks;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (it->second) it->second();
  ResetWindows();
  s.running = false;
}

bool SessionRunning() { return State().running; }
const std::string& HostRoot() { return State().root; }
std::string HostWindowsDir() { return State().root + "/WINDOWS"; }
std::string HostWin16Ini() { return HostWindowsDir() + "/WIN16.INI"; }

const std::string& ModuleDir() {
  SessionState& s = State();
  if (s.module_dir.empty()) s.module_dir = FindModuleDir();
  return s.module_dir;
}

void AddSessionHooks(void (*on_start)(), void (*on_end)()) {
  SessionState& s = State();
  for (auto& h : s.hooks)
    if (h.first == on_start && h.second == on_end) return;
  s.hooks.push_back({on_start, on_end});
  if (s.running && on_start) on_start();
}

void SignalTaskEnded() {
  SessionState& s = State();
  std::lock_guard<std::mutex> guard(s.ended_lock);
  s.ended.notify_all();
}

void WaitForTaskCount(size_t n) {
  SessionState& s = State();
  std::unique_lock<std::mutex> guard(s.ended_lock);
  s.ended.wait_for(guard, std::chrono::milliseconds(50), [&] { return TaskCount() <= n; });
}

}  // namespace win16::core

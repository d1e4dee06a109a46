// The session: its root directory (drive C:), the Windows directory with its
// default profile files, the module directory, and the hooks by which the
// other parts of the layer start and end with it.
#include <dlfcn.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

void WriteIfMissing(const std::filesystem::path& path, const char* text) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return;
  std::ofstream out(path, std::ios::binary);
  out << text;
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

}  // namespace

bool StartSession(const SessionOptions& options) {
  SessionState& s = State();
  if (s.running) return true;
  s.root = options.root.empty() ? DefaultRoot() : options.root;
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

// The session: its start and its end. The parts of the layer join and leave
// through the subsystem table (core/subsystems.h), in rank order at the
// start and in reverse at the end; the last two ranks are core's own: the
// tasks still running end first, then the libraries (their WEP), then every
// other part in falling rank.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/core.h"
#include "core/session_files.h"
#include "core/subsystems.h"
#include "core/task.h"
#include "core/wait.h"
#include "win/kernel.h"

namespace win16::core {
namespace {

struct SessionState {
  bool running = false;
  std::string root;
  std::string module_dir;
  std::mutex ended_lock;
  std::condition_variable ended;
};

SessionState& State() {
  static SessionState state;
  return state;
}

void AskToEnd(HTASK task) {
  for (const Subsystem* p : Subsystems())
    if (p->ask_to_end) p->ask_to_end(task);
}

void Serve() {
  for (const Subsystem* p : Subsystems())
    if (p->serve) p->serve();
}

// Tasks still running when the session ends are asked to end, as the
// session's end ends them in Windows, and are given a while to do so. The
// caller keeps answering what they send it meanwhile.
void EndOtherTasks() {
  using Clock = std::chrono::steady_clock;
  const HTASK me = CurrentTask();
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  std::vector<HTASK> told;
  for (;;) {
    std::vector<HTASK> left, tell;
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      for (auto& task : AllTasks()) {
        if (task->handle == me) continue;
        left.push_back(task->handle);
        if (std::find(told.begin(), told.end(), task->handle) != told.end()) continue;
        told.push_back(task->handle);
        tell.push_back(task->handle);
      }
    }
    for (HTASK task : tell) {
      AskToEnd(task);
      WakeTask(task);
    }
    if (left.empty()) return;
    if (Clock::now() >= deadline) {
      for (HTASK task : left) fprintf(stderr, "win16: task %04X did not end with the session\n", unsigned(task));
      return;
    }
    if (me) {
      Serve();
      TaskWait(nullptr, 0, 10L * ClockSpeed());
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

const Subsystem kTasks = [] {
  Subsystem part{"tasks", kRankTasks};
  part.session_end = &EndOtherTasks;
  return part;
}();
const bool kTasksJoined = (JoinSession(&kTasks), true);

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
  if (!PrepareRoot(s.root)) return false;
  s.running = true;
  SetClockSpeed(int(GetPrivateProfileInt("clock", "speed", 1, "WIN16.INI")));
  StartSubsystems();
  return true;
}

void EndSession() {
  SessionState& s = State();
  if (!s.running) return;
  EndSubsystems();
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

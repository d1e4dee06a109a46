// Task notifications: each registering task gets at most one callback, called
// when a task starts and ends; the task list for TaskFindHandle.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/modules.h"
#include "core/subsystems.h"
#include "core/task.h"
#include "win/kernel.h"
#include "win/toolhelp.h"

namespace win16::core {
namespace {

struct Registration {
  HTASK owner;
  LPFNNOTIFYCALLBACK callback;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

void Notify(WORD id, DWORD data) {
  std::vector<Registration> now;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    now = Registrations();
  }
  for (auto& r : now)
    if (TaskAlive(r.owner)) r.callback(id, data);
}

void ForgetOwner(HTASK task) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto& all = Registrations();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Registration& r) { return r.owner == task; }), all.end());
}

void TaskStartedNotice(HTASK task, HTASK) { Notify(NFY_STARTTASK, task); }

// Called in the ending task: its own registration goes first.
void TaskEndingNotice(HTASK task, int exit_code) {
  ForgetOwner(task);
  Notify(NFY_EXITTASK, DWORD(exit_code & 0xFF));
}

// TOOLHELP in the subsystem table: the notices of started and ending
// program tasks, and a task's registration goes with it, however it ends.
const Subsystem kToolhelp = [] {
  Subsystem part{"TOOLHELP", kRankToolhelp};
  part.task_started = &TaskStartedNotice;
  part.task_ending = &TaskEndingNotice;
  part.task_ended = &ForgetOwner;
  return part;
}();
const bool kJoined = (JoinSession(&kToolhelp), true);

}  // namespace
}  // namespace win16::core

using namespace win16::core;

BOOL NotifyRegister(HTASK task, LPFNNOTIFYCALLBACK callback, WORD) {
  if (!callback) return FALSE;
  if (!task) task = CurrentTask();
  if (!TaskAlive(task)) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto& r : Registrations())
    if (r.owner == task) return FALSE;
  Registrations().push_back({task, callback});
  return TRUE;
}

BOOL NotifyUnregister(HTASK task) {
  if (!task) task = CurrentTask();
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto& all = Registrations();
  auto it = std::find_if(all.begin(), all.end(), [&](const Registration& r) { return r.owner == task; });
  if (it == all.end()) return FALSE;
  all.erase(it);
  return TRUE;
}

BOOL TaskFindHandle(TASKENTRY* entry, HTASK handle) {
  if (!entry || entry->dwSize < sizeof(TASKENTRY)) return FALSE;
  auto task = FindTask(handle);
  if (!task) return FALSE;
  DWORD size = entry->dwSize;
  memset(entry, 0, sizeof(TASKENTRY));
  entry->dwSize = size;
  entry->hTask = task->handle;
  entry->hTaskParent = task->parent;
  entry->hInst = task->instance;
  entry->hModule = task->instance;
  std::string name = ModuleNameOfInstance(task->instance);
  size_t n = std::min(name.size(), size_t(MAX_MODULE_NAME));
  memcpy(entry->szModule, name.data(), n);
  entry->szModule[n] = 0;
  return TRUE;
}

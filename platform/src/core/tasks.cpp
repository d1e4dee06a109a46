// Task records: one thread each, one running at a time under the session
// lock. A task's end runs through the subsystem table (its windows, files
// and sockets go) before its record does.
#include <sys/eventfd.h>
#include <unistd.h>

#include "core/handle_table.h"
#include "core/subsystems.h"
#include "core/task.h"
#include "win/kernel.h"

namespace win16::core {
namespace {

struct TaskState {
  HandleTable<Task> tasks{HandleKind::Task, 0x0100, 0x7FFF};
};

TaskState& State() {
  static TaskState state;
  return state;
}

thread_local std::shared_ptr<Task> t_current;

}  // namespace

std::shared_ptr<Task> FindTask(HTASK task) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  return State().tasks.Get(task);
}

std::shared_ptr<Task> CurrentTaskRecord() { return t_current; }

std::vector<std::shared_ptr<Task>> AllTasks() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  std::vector<std::shared_ptr<Task>> all;
  for (auto& [handle, task] : State().tasks.items()) all.push_back(task);
  return all;
}

HTASK CurrentTask() { return t_current ? t_current->handle : 0; }

HTASK AttachTask(HINSTANCE instance) {
  auto task = std::make_shared<Task>();
  task->instance = instance;
  task->wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    task->handle = State().tasks.Add(task);
  }
  t_current = task;
  AcquireSessionLock();
  return task->handle;
}

void DetachTask() {
  std::shared_ptr<Task> task = t_current;
  if (!task) return;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    task->ending = true;
  }
  TaskEnded(task->handle);
  {
    // Under the table lock: a waker holding the record writes to the
    // descriptor under it too, never to a number closed and reused since.
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    State().tasks.Remove(task->handle);
    close(task->wake_fd);
    task->wake_fd = -1;
  }
  t_current.reset();
  ReleaseSessionLock();
  SignalTaskEnded();
}

size_t TaskCount() {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  return State().tasks.items().size();
}

HINSTANCE TaskInstance(HTASK handle) {
  auto task = FindTask(handle);
  return task ? task->instance : 0;
}

bool TaskAlive(HTASK handle) { return FindTask(handle) != nullptr; }

void WakeTask(HTASK handle) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto task = State().tasks.Get(handle);
  if (!task || task->wake_fd < 0) return;
  uint64_t one = 1;
  ssize_t ignored = write(task->wake_fd, &one, sizeof one);
  (void)ignored;
}

}  // namespace win16::core

HTASK GetCurrentTask() { return win16::core::CurrentTask(); }
BOOL IsTask(HTASK task) { return win16::core::TaskAlive(task) ? TRUE : FALSE; }

void Yield() {
  if (!win16::core::CurrentTask()) return;
  win16::core::ReleaseSessionLock();
  win16::core::AcquireSessionLock();
}

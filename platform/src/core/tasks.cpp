// Tasks: one thread each, one running at a time under the session lock. A
// task's wait is one poll() over its wake-up descriptor, the descriptors the
// poll sources (sockets) add for it and the extra ones of the caller, bounded
// by its next due timer.
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/handle_table.h"
#include "core/task.h"
#include "user/user_internal.h"
#include "user/screen_internal.h"
#include "win/kernel.h"

namespace win16::core {
namespace {

struct TaskState {
  HandleTable<Task> tasks{0x0100, 0x7FFF};
  std::vector<const PollSource*> sources;
  std::vector<void (*)(HTASK)> exit_hooks;
};

TaskState& State() {
  static TaskState state;
  return state;
}

thread_local std::shared_ptr<Task> t_current;

void DrainWake(int fd) {
  uint64_t value;
  while (read(fd, &value, sizeof value) == sizeof value) {
  }
}

// Session milliseconds until the task's next timer falls due, -1 = none.
long UntilNextTimer(const Task& task) {
  if (task.timers.empty()) return -1;
  DWORD now = ClockNow();
  long best = -1;
  for (const Timer& t : task.timers) {
    long left = long(int32_t(t.due - now));
    if (left < 0) left = 0;
    if (best < 0 || left < best) best = left;
  }
  return best;
}

long MinTimeout(long a, long b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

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
  DestroyTaskWindows(task->handle);
  std::vector<void (*)(HTASK)> hooks;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    hooks = State().exit_hooks;
  }
  for (auto hook : hooks) hook(task->handle);
  std::vector<std::shared_ptr<SentMessage>> unanswered;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    task->alive = false;
    unanswered.assign(task->sent.begin(), task->sent.end());
    task->sent.clear();
    State().tasks.Remove(task->handle);
  }
  // Senders still waiting on this task get 0.
  for (auto& sent : unanswered) {
    sent->done = true;
    WakeTask(sent->sender);
  }
  {
    // Under the table lock: a waker holding the record writes to the
    // descriptor under it too, never to a number closed and reused since.
    std::lock_guard<std::recursive_mutex> guard(TableLock());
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

void AddTaskExitHook(void (*hook)(HTASK)) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto& hooks = State().exit_hooks;
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void AddPollSource(const PollSource* source) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto& sources = State().sources;
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void WakeTask(HTASK handle) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto task = FindTask(handle);
  if (!task || task->wake_fd < 0) return;
  uint64_t one = 1;
  ssize_t ignored = write(task->wake_fd, &one, sizeof one);
  (void)ignored;
}

int WaitForWork(pollfd* extra, int count, long timeout_ms, bool sent_only) {
  std::shared_ptr<Task> task = t_current;
  if (!task) return 0;
  // Input and paint waiting for the task count as work (USER's system queue).
  bool screen_work = !sent_only && TaskHasScreenWork(task->handle);
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    bool pending = screen_work || !task->sent.empty() || (!sent_only && (!task->posted.empty() || task->quit));
    if (!sent_only) timeout_ms = MinTimeout(timeout_ms, UntilNextTimer(*task));
    if (pending) timeout_ms = 0;
    task->empty_peeks = 0;
  }
  return WaitForEvents(extra, count, timeout_ms);
}

int WaitForEvents(pollfd* extra, int count, long timeout_ms) {
  std::shared_ptr<Task> task = t_current;
  if (!task) return 0;
  std::vector<const PollSource*> sources;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    sources = State().sources;
  }

  std::vector<pollfd> fds;
  fds.push_back({task->wake_fd, POLLIN, 0});
  for (int i = 0; i < count; ++i) fds.push_back(extra[i]);
  size_t source_base = fds.size();
  std::vector<size_t> source_counts;
  for (const PollSource* source : sources) {
    size_t before = fds.size();
    source->collect(task->handle, fds, &timeout_ms);
    source_counts.push_back(fds.size() - before);
  }

  ReleaseSessionLock();
  int rc;
  do {
    rc = poll(fds.data(), fds.size(), int(RealFromSession(timeout_ms)));
  } while (rc < 0 && errno == EINTR);
  AcquireSessionLock();

  if (fds[0].revents) DrainWake(task->wake_fd);
  int ready = 0;
  for (int i = 0; i < count; ++i) {
    extra[i].revents = fds[1 + i].revents;
    if (extra[i].revents) ++ready;
  }
  size_t at = source_base;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (source_counts[i]) sources[i]->deliver(task->handle, fds.data() + at, source_counts[i]);
    at += source_counts[i];
  }
  return ready;
}

int TaskWait(pollfd* extra, int count, long timeout_ms) { return WaitForWork(extra, count, timeout_ms, false); }

}  // namespace win16::core

HTASK GetCurrentTask() { return win16::core::CurrentTask(); }
BOOL IsTask(HTASK task) { return win16::core::TaskAlive(task) ? TRUE : FALSE; }

void Yield() {
  if (!win16::core::CurrentTask()) return;
  win16::core::ReleaseSessionLock();
  win16::core::AcquireSessionLock();
}

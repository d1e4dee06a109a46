// A task's record as core keeps it: its handle, instance, parent and the
// descriptor that wakes its wait. What a task has queued (messages, timers)
// is USER's (user/queue.h); its files are DOS's, its sockets Windows
// Sockets'.
#pragma once

#include <memory>
#include <vector>

#include "core/core.h"
#include "core/wait.h"

namespace win16::core {

struct Task {
  HTASK handle = 0;
  HINSTANCE instance = 0;
  HTASK parent = 0;  // the task that started this one
  int wake_fd = -1;  // eventfd: readable while something was posted or sent to the task
  bool ending = false;  // its end has begun: the parts forget it, nothing new is made for it
};

// Under TableLock().
std::shared_ptr<Task> FindTask(HTASK task);
std::shared_ptr<Task> CurrentTaskRecord();
std::vector<std::shared_ptr<Task>> AllTasks();

// The wait as a blocking socket call uses it: when sent_only is set only
// sent messages (and the answers to the task's own sends) end it early.
int WaitForWork(pollfd* extra, int count, long timeout_ms, bool sent_only);

size_t TaskCount();

// Called when a task has ended; WaitForTaskCount waits (without the session
// lock) until at most n tasks are left.
void SignalTaskEnded();
void WaitForTaskCount(size_t n);

}  // namespace win16::core

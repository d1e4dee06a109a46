// The one wait: a poll() over the task's wake-up descriptor, the extra
// descriptors of the caller and those the subsystems add, bounded by the
// caller's time-out and by the time until the task has work.
#include "core/wait.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/task.h"

namespace win16::core {
namespace {

long MinTimeout(long a, long b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

void DrainWake(int fd) {
  uint64_t value;
  while (read(fd, &value, sizeof value) == sizeof value) {
  }
}

// One poll() of the task's descriptors; the session lock is given up for it
// when yield is set.
int PollOnce(Task& task, pollfd* extra, int count, long timeout_ms, bool yield) {
  std::vector<const Subsystem*> sources;
  for (const Subsystem* p : Subsystems())
    if (p->collect) sources.push_back(p);

  std::vector<pollfd> fds;
  fds.push_back({task.wake_fd, POLLIN, 0});
  for (int i = 0; i < count; ++i) fds.push_back(extra[i]);
  size_t source_base = fds.size();
  std::vector<size_t> source_counts;
  for (const Subsystem* source : sources) {
    size_t before = fds.size();
    source->collect(task.handle, fds, &timeout_ms);
    source_counts.push_back(fds.size() - before);
  }

  if (yield) ReleaseSessionLock();
  int rc;
  do {
    rc = poll(fds.data(), fds.size(), yield ? int(RealFromSession(timeout_ms)) : 0);
  } while (rc < 0 && errno == EINTR);
  if (yield) AcquireSessionLock();

  if (fds[0].revents) DrainWake(task.wake_fd);
  int ready = 0;
  for (int i = 0; i < count; ++i) {
    extra[i].revents = fds[1 + i].revents;
    if (extra[i].revents) ++ready;
  }
  size_t at = source_base;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (source_counts[i]) sources[i]->deliver(task.handle, fds.data() + at, source_counts[i]);
    at += source_counts[i];
  }
  return ready;
}

}  // namespace

long UntilWork(HTASK task, const WorkFilter& filter) {
  long best = -1;
  for (const Subsystem* p : Subsystems()) {
    if (!p->until_work) continue;
    best = MinTimeout(best, p->until_work(task, filter));
    if (best == 0) break;
  }
  return best;
}

int Wait(const WorkFilter& filter, pollfd* extra, int count, long timeout_ms) {
  std::shared_ptr<Task> task = CurrentTaskRecord();
  if (!task) return 0;
  timeout_ms = MinTimeout(timeout_ms, UntilWork(task->handle, filter));
  return PollOnce(*task, extra, count, timeout_ms, true);
}

void PollWithoutYield() {
  std::shared_ptr<Task> task = CurrentTaskRecord();
  if (task) PollOnce(*task, nullptr, 0, 0, false);
}

int TaskWait(pollfd* extra, int count, long timeout_ms) { return Wait(WorkFilter{}, extra, count, timeout_ms); }

int WaitForWork(pollfd* extra, int count, long timeout_ms, bool sent_only) {
  WorkFilter filter;
  filter.sent_only = sent_only;
  return Wait(filter, extra, count, timeout_ms);
}

}  // namespace win16::core

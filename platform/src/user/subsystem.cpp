// USER in the session's subsystem table: it answers the one wait's question
// for a task's queue, asks tasks to end when the session does (a quit), ends
// a task's windows and queue with it, and forgets a module's classes with
// its last instance.
#include "core/subsystems.h"
#include "core/task.h"
#include "user/classes.h"
#include "user/queue.h"
#include "user/window.h"

namespace win16::user {
namespace {

void SessionEnd() {
  ResetWindows();
  ResetQueues();
}

void TaskEnded(HTASK task) {
  DestroyTaskWindows(task);
  CloseQueue(task);
}

void ModuleEnded(const char* module_name) { RemoveModuleClasses(module_name); }

void AskToEnd(HTASK task) {
  auto queue = QueueOf(task);
  if (!queue) return;
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  queue->quit = true;
  queue->quit_code = 0;
}

// Answers what was sent to the calling task and dispatches what it has
// queued, without letting another task run.
void Serve() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
}

const core::Subsystem kUser = [] {
  core::Subsystem part{"USER", core::kRankUser};
  part.session_end = &SessionEnd;
  part.task_ended = &TaskEnded;
  part.module_ended = &ModuleEnded;
  part.ask_to_end = &AskToEnd;
  part.serve = &Serve;
  part.until_work = &UntilQueueWork;
  return part;
}();
const bool kJoined = (core::JoinSession(&kUser), true);

}  // namespace
}  // namespace win16::user

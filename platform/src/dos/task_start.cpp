// DOS in the subsystem table at a task's start: a started program begins in
// its starter's current drive and directories.
#include "core/subsystems.h"
#include "dos/paths.h"

namespace win16::dos {
namespace {

void TaskStarted(HTASK task, HTASK parent) {
  if (parent) InheritDirectories(parent, task);
}

const core::Subsystem kDosTasks = [] {
  core::Subsystem part{"DOS task start", core::kRankDos};
  part.task_started = &TaskStarted;
  return part;
}();
const bool kJoined = (core::JoinSession(&kDosTasks), true);

}  // namespace
}  // namespace win16::dos

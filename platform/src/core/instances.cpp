// Instances: a program module gets a new instance and a task of its own for
// each start; a library has one instance per session. The start and the end
// of a program's task run through the subsystem table.
#include "core/instances.h"

#include <algorithm>
#include <map>
#include <thread>
#include <vector>

#include "core/modules.h"
#include "core/subsystems.h"
#include "core/task.h"

namespace win16::core {
namespace {

std::map<HINSTANCE, int>& ExitCodes() {
  static std::map<HINSTANCE, int> codes;
  return codes;
}

bool ModuleInUse(const ModuleDescriptor* m) {
  for (auto& [handle, inst] : Instances().items())
    if (inst->module == m) return true;
  return false;
}

const Subsystem kModules = [] {
  Subsystem part{"modules", kRankModules};
  part.session_end = &EndModules;
  return part;
}();
const bool kModulesJoined = (JoinSession(&kModules), true);

}  // namespace

HandleTable<Instance>& Instances() {
  static HandleTable<Instance> instances{HandleKind::Instance, 0x2000, 0x7FFF};
  return instances;
}

HINSTANCE LibraryInstance(const ModuleDescriptor* m) {
  for (auto& [handle, inst] : Instances().items())
    if (inst->module == m && m->kind != MODULE_PROGRAM) return handle;
  return 0;
}

std::string ModuleNameOfInstance(HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto inst = Instances().Get(instance);
  return inst ? inst->module->name : "";
}

bool SameModule(HINSTANCE a, HINSTANCE b) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto ia = Instances().Get(a), ib = Instances().Get(b);
  return ia && ib && ia->module == ib->module;
}

UINT StartProgram(const std::string& module_name, const std::string& args, UINT show) {
  const ModuleDescriptor* m = FindModule(module_name);
  if (!m || m->kind != MODULE_PROGRAM || !m->WinMain) return 2;
  HINSTANCE previous = 0;
  auto inst = std::make_shared<Instance>();
  inst->module = m;
  HINSTANCE hinst;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    for (auto& [handle, other] : Instances().items())
      if (other->module == m && other->task && TaskAlive(other->task)) previous = handle;
    hinst = Instances().Add(inst);
  }
  if (!hinst) return 8;  // out of memory
  auto started = std::make_shared<bool>(false);
  std::string cmdline = args;
  HTASK parent = CurrentTask();
  std::thread([m, hinst, previous, cmdline, show, inst, started, parent]() mutable {
    HTASK task = AttachTask(hinst);
    if (auto record = FindTask(task)) record->parent = parent;
    // A started program begins in its starter's current drive and
    // directories, and the task-start notices go out.
    TaskStarted(task, parent);
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      inst->task = task;
      *started = true;
    }
    std::vector<char> line(cmdline.begin(), cmdline.end());
    line.push_back(0);
    // WinMain's int is 16 bits: returning a quit's wParam of 0xFFFF is -1.
    int code = int16_t(m->WinMain(hinst, previous, line.data(), show));
    TaskEnding(task, code);
    bool last;
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      Instances().Remove(hinst);
      ExitCodes()[hinst] = code;
      last = !ModuleInUse(m);
    }
    // What belongs to the module (its window classes) lives as long as any
    // instance of it.
    if (last) ModuleEnded(m->name);
    DetachTask();
  }).detach();
  // Let the new task run up to its first wait, as WinExec does.
  bool is_task = CurrentTask() != 0;
  for (;;) {
    if (is_task) Yield();
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (*started) break;
    if (!is_task) std::this_thread::yield();
  }
  if (is_task) Yield();
  return hinst;
}

std::optional<int> ExitCodeOf(HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto it = ExitCodes().find(instance);
  if (it == ExitCodes().end()) return std::nullopt;
  return it->second;
}

HINSTANCE AdoptTaskAsInstance(const std::string& module_name) {
  const ModuleDescriptor* m = FindModule(module_name);
  std::shared_ptr<Task> task = CurrentTaskRecord();
  if (!m || m->kind != MODULE_PROGRAM || !task) return 0;
  auto inst = std::make_shared<Instance>();
  inst->module = m;
  inst->task = task->handle;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  HINSTANCE hinst = Instances().Add(inst);
  task->instance = hinst;
  return hinst;
}

void EndModules() {
  std::vector<std::pair<HINSTANCE, const ModuleDescriptor*>> libraries;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    for (auto& [handle, inst] : Instances().items())
      if (inst->module->kind != MODULE_PROGRAM) libraries.push_back({handle, inst->module});
  }
  // Last loaded ends first.
  std::reverse(libraries.begin(), libraries.end());
  for (auto& [handle, m] : libraries)
    if (m->WEP) m->WEP(WEP_SYSTEM_EXIT);
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  Instances().Clear();
  ExitCodes().clear();
}

}  // namespace win16::core

// Modules and instances. A module registers its descriptor when its shared
// object is loaded (or, linked into a test, at start); LoadLibrary finds it
// by module name and runs LibMain once per session, FreeLibrary runs WEP
// when the last user lets it go. A program module gets a new instance and a
// task of its own for each WinExec.
#include <dlfcn.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "core/handle_table.h"
#include "core/modules.h"
#include "core/task.h"
#include "dos/paths.h"
#include "user/classes.h"

// Handed to posix_spawnp so that a host command inherits this process's environment.
extern char** environ;

namespace win16::core {
namespace {

// A program's task stays 0 until its new thread has attached. A library's stays 0 throughout, and
// its lifetime follows usage instead.
struct Instance {
  const ModuleDescriptor* module = nullptr;
  int usage = 0;  // libraries: LoadLibrary count
  HTASK task = 0;
};

// Shared by all threads and used under TableLock(). Exit codes are kept apart from the instances
// because they are asked for after the instance's record is gone.
struct ModuleState {
  std::map<std::string, const ModuleDescriptor*> registered;
  std::map<HINSTANCE, int> exit_codes;
  std::vector<void*> shared_objects;
  // The range keeps handles well above the error codes below 32 that LoadLibrary and StartProgram
  // return in the same value.
  HandleTable<Instance> instances{0x2000, 0x7FFF};
};

// Built on first use, so a module that registers during static initialisation finds it ready
// whatever the order of the initialisers.
ModuleState& State() {
  static ModuleState state;
  return state;
}

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char other than EOF, which a byte above
  // 0x7F can be.
  for (char& c : s) c = char(toupper((unsigned char)c));
  return s;
}

const char* Extension(const ModuleDescriptor* m) {
  switch (m->kind) {
    case MODULE_PROGRAM:
      return ".EXE";
    case MODULE_DRIVER:
      return ".DRV";
    case MODULE_DEVICE:
      return ".386";
    default:
      return ".DLL";
  }
}

// Call with TableLock() held. A program that is ending removes its own instance first, so true
// then means that another one remains.
bool ModuleInUse(const ModuleDescriptor* m) {
  for (auto& [handle, inst] : State().instances.items())
    if (inst->module == m) return true;
  return false;
}

// Call with TableLock() held. Programs are left out because they may have several instances, while
// a library has one.
HINSTANCE LibraryInstance(const ModuleDescriptor* m) {
  for (auto& [handle, inst] : State().instances.items())
    if (inst->module == m && m->kind != MODULE_PROGRAM) return handle;
  return 0;
}

// Quotes group blanks and are dropped: "a b"c d gives the words a bc and d. An unclosed quote runs
// to the end of the line, and an empty pair of quotes gives no word.
std::vector<std::string> SplitArgs(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!word.empty()) words.push_back(word), word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Needs at least one word, since the first is the program to look for. The result 33 is above 32,
// which WinExec's callers read as success.
UINT StartHostCommand(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must stay unchanged until the spawn has
  // returned.
  for (auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 2;  // file not found
  // Reap it in the background so that no zombie stays behind.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return 33;
}

}  // namespace

std::string ModuleNameOf(const std::string& path) {
  // Both kinds of slash and the drive colon end the directory part, so C:kvlnet also gives KVLNET.
  // The cut at the first dot turns A.B.DLL into A.
  size_t slash = path.find_last_of("\\/:");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  return Upper(base);
}

const ModuleDescriptor* FindModule(const std::string& name) {
  std::string key = Upper(name);
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto it = State().registered.find(key);
    if (it != State().registered.end()) return it->second;
  }
  // Shared objects are named as the module, in upper case (FTPLINK.so).
  std::string path = ModuleDir() + "/" + key + ".so";
  // The lock is not held by this function while the object loads, and its initialisers may
  // register descriptors through RegisterModule. RTLD_NOW makes a missing symbol fail here instead
  // of at a later call.
  void* so = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!so) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  State().shared_objects.push_back(so);
  // Looks again for what the load has registered. An object that registered nothing under this
  // name gives null, though it stays loaded.
  auto it = State().registered.find(key);
  return it == State().registered.end() ? nullptr : it->second;
}

std::string ModuleNameOfInstance(HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto inst = State().instances.Get(instance);
  return inst ? inst->module->name : "";
}

bool SameModule(HINSTANCE a, HINSTANCE b) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto ia = State().instances.Get(a), ib = State().instances.Get(b);
  // An unknown handle matches nothing, not even itself.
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
    // Scanned before the Add, so the new instance cannot be its own predecessor. With several
    // living instances the last one in table order wins; those whose task has not attached yet are
    // passed over.
    for (auto& [handle, other] : State().instances.items())
      if (other->module == m && other->task && TaskAlive(other->task)) previous = handle;
    hinst = State().instances.Add(inst);
  }
  if (!hinst) return 8;  // out of memory
  // Shared with the new thread and guarded by TableLock(). It tells the starter that the task is
  // attached and recorded.
  auto started = std::make_shared<bool>(false);
  std::string cmdline = args;
  // Read here because inside the new thread the starter would no longer be the current task.
  HTASK parent = CurrentTask();
  std::thread([m, hinst, previous, cmdline, show, inst, started, parent]() mutable {
    HTASK task = AttachTask(hinst);
    // A started program begins in its starter's current drive and directories.
    if (parent) win16::dos::InheritDirectories(parent, task);
    if (auto record = FindTask(task)) record->parent = parent;
    // Sent after the directories and the parent are set, so whoever is notified finds both in
    // place.
    NotifyTaskStarted(task);
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      // Set in the same hold of the lock as started, so a starter that sees the flag also sees the
      // task.
      inst->task = task;
      *started = true;
    }
    // WinMain takes a writable string, so it gets its own copy with a terminator. No arguments
    // give an empty string, not null.
    std::vector<char> line(cmdline.begin(), cmdline.end());
    line.push_back(0);
    // WinMain's int is 16 bits: returning a quit's wParam of 0xFFFF is -1.
    int code = int16_t(m->WinMain(hinst, previous, line.data(), show));
    // Goes out while the instance is still in the table and the task still attached.
    NotifyTaskEnding(task, code);
    bool last;
    {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      // Removal, exit code and the check for other instances share one hold of the lock. When the
      // last two instances end together, only the later one finds the module unused, and nobody
      // sees the instance gone without its code.
      State().instances.Remove(hinst);
      State().exit_codes[hinst] = code;
      last = !ModuleInUse(m);
    }
    // The module's classes live as long as any instance of it.
    if (last) RemoveModuleClasses(m->name);
    DetachTask();
  }).detach();
  // Let the new task run up to its first wait, as WinExec does.
  bool is_task = CurrentTask() != 0;
  // A task must yield before it takes the lock, so that the new task can run and set the flag. A
  // thread that is no task only gives up its time slice.
  for (;;) {
    if (is_task) Yield();
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    if (*started) break;
    if (!is_task) std::this_thread::yield();
  }
  // The flag is set before WinMain is entered, so this further yield gives the program its turn.
  if (is_task) Yield();
  return hinst;
}

std::optional<int> ExitCodeOf(HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  // A code stays until EndModules, or until a later instance with the same handle number ends and
  // overwrites it.
  auto it = State().exit_codes.find(instance);
  if (it == State().exit_codes.end()) return std::nullopt;
  return it->second;
}

// The calling thread must already be a task, else the result is 0. No thread is started, and no
// WinMain runs.
HINSTANCE AdoptTaskAsInstance(const std::string& module_name) {
  const ModuleDescriptor* m = FindModule(module_name);
  std::shared_ptr<Task> task = CurrentTaskRecord();
  if (!m || m->kind != MODULE_PROGRAM || !task) return 0;
  auto inst = std::make_shared<Instance>();
  inst->module = m;
  inst->task = task->handle;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  HINSTANCE hinst = State().instances.Add(inst);
  task->instance = hinst;
  return hinst;
}

void EndModules() {
  // The list is copied so that each WEP runs without this function's lock and may change the table
  // without disturbing the loop.
  std::vector<std::pair<HINSTANCE, const ModuleDescriptor*>> libraries;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    for (auto& [handle, inst] : State().instances.items())
      if (inst->module->kind != MODULE_PROGRAM) libraries.push_back({handle, inst->module});
  }
  // Last loaded ends first.
  std::reverse(libraries.begin(), libraries.end());
  // Unlike in FreeLibrary, the instances are still in the table during these calls, so handles can
  // be looked up until all WEPs have returned.
  for (auto& [handle, m] : libraries)
    if (m->WEP) m->WEP(WEP_SYSTEM_EXIT);
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  State().instances.Clear();
  State().exit_codes.clear();
}

void RegisterModuleDescriptor(const ModuleDescriptor* descriptor) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  // The upper-case key matches the one FindModule builds. Registering a name again replaces the
  // earlier descriptor.
  State().registered[Upper(descriptor->name)] = descriptor;
}

}  // namespace win16::core

void win16::RegisterModule(const ModuleDescriptor* descriptor) { win16::core::RegisterModuleDescriptor(descriptor); }

using namespace win16::core;

HINSTANCE LoadLibrary(LPCSTR name) {
  if (!name) return 2;
  const ModuleDescriptor* m = FindModule(ModuleNameOf(name));
  if (!m) return 2;  // file not found
  if (m->kind == MODULE_PROGRAM) return 11;  // not a library
  HINSTANCE hinst;
  std::shared_ptr<Instance> inst;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    // Finding and adding under one hold of the lock keeps a library to one instance when two
    // threads load it at once.
    hinst = LibraryInstance(m);
    if (hinst) {
      State().instances.Get(hinst)->usage++;
      return hinst;
    }
    inst = std::make_shared<Instance>();
    inst->module = m;
    inst->usage = 1;
    hinst = State().instances.Add(inst);
  }
  if (m->LibMain) {
    char empty[1] = {0};
    if (!m->LibMain(hinst, 0, 0, empty)) {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      // Taking the record out lets a later LoadLibrary try LibMain afresh.
      State().instances.Remove(hinst);
      return 20;  // DLL initialisation failed
    }
  }
  return hinst;
}

void FreeLibrary(HINSTANCE hinst) {
  const ModuleDescriptor* m = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto inst = State().instances.Get(hinst);
    if (!inst || inst->module->kind == MODULE_PROGRAM) return;
    // With a count of 2 the first call stops here; the second brings it to 0 and unloads the
    // library.
    if (--inst->usage > 0) return;
    m = inst->module;
    State().instances.Remove(hinst);
  }
  if (m->WEP) m->WEP(WEP_FREE_DLL);
  // Follows WEP, so the library's window classes still exist while its exit code runs.
  RemoveModuleClasses(m->name);
}

FARPROC GetProcAddress(HINSTANCE hinst, LPCSTR name) {
  const ModuleDescriptor* m;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto inst = State().instances.Get(hinst);
    if (!inst) return nullptr;
    m = inst->module;
  }
  if (!name) return nullptr;
  for (size_t i = 0; i < m->export_count; ++i) {
    const ExportEntry& e = m->exports[i];
    // A value with a zero high word is compared as an ordinal and never read as a string.
    if (IS_INTRESOURCE(name) ? e.ordinal == WORD(uintptr_t(name)) : (e.name && strcasecmp(e.name, name) == 0))
      return e.proc;
  }
  return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (!name) return 0;
  std::string wanted = ModuleNameOf(name);
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto& [handle, inst] : State().instances.items())
    if (strcasecmp(inst->module->name, wanted.c_str()) == 0) return handle;
  return 0;
}

int GetModuleUsage(HINSTANCE hinst) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto inst = State().instances.Get(hinst);
  if (!inst) return 0;
  // Only libraries are counted by loads; for a program the instances in the table are counted.
  if (inst->module->kind != MODULE_PROGRAM) return inst->usage;
  int count = 0;
  for (auto& [handle, other] : State().instances.items())
    if (other->module == inst->module) ++count;
  return count;
}

int GetModuleFileName(HINSTANCE hinst, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  std::string path;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto inst = State().instances.Get(hinst);
    if (!inst) {
      out[0] = 0;
      return 0;
    }
    char dir[144];
    GetPrivateProfileString("modules", "path", "C:\\VANTREL", dir, sizeof dir, "WIN16.INI");
    path = std::string(dir) + "\\" + inst->module->name + Extension(inst->module);
  }
  // Cuts a long path to fit, always leaving room for the terminator; with size 1 the result is an
  // empty string and 0.
  size_t n = std::min(path.size(), size_t(size) - 1);
  memcpy(out, path.data(), n);
  out[n] = 0;
  return int(n);
}

// A program module gets the raw text after the first word, quotes included; a host command gets
// the split words. For EDIT  A "B C" the rest is A "B C", while the words are EDIT, A and B C.
UINT WinExec(LPCSTR cmdline, UINT show) {
  if (!cmdline) return 2;
  std::vector<std::string> words = SplitArgs(cmdline);
  if (words.empty()) return 2;
  std::string first = words[0];
  // The program's command line is what follows the first word (quoted or not).
  std::string_view line(cmdline);
  size_t at = line.find_first_not_of(' ');
  if (at != std::string_view::npos && line[at] == '"') {
    size_t close = line.find('"', at + 1);
    // Without a closing quote the first word takes the whole line, and the rest stays empty.
    at = close == std::string_view::npos ? line.size() : close + 1;
  } else if (at != std::string_view::npos) {
    at = line.find(' ', at);
  }
  std::string rest;
  if (at != std::string_view::npos) {
    size_t start = line.find_first_not_of(' ', at);
    if (start != std::string_view::npos) rest = std::string(line.substr(start));
  }
  if (FindModule(ModuleNameOf(first))) {
    const ModuleDescriptor* m = FindModule(ModuleNameOf(first));
    // A name that belongs to a library falls through and is tried as a host command, as an unknown
    // name is.
    if (m->kind == MODULE_PROGRAM) return StartProgram(m->name, rest, show);
  }
  return StartHostCommand(words);
}

// KERNEL's calls on modules: LoadLibrary runs LibMain once per session,
// FreeLibrary runs WEP when the last user lets the library go;
// GetProcAddress by name or ordinal; module handles, usage and file names.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/core.h"
#include "core/instances.h"
#include "core/modules.h"
#include "core/subsystems.h"

using namespace win16::core;

namespace {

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

}  // namespace

// Results below 32 are error codes. Instance handles start at 0x2000, so a caller can tell the two
// apart by size.
HINSTANCE LoadLibrary(LPCSTR name) {
  if (!name) return 2;
  const ModuleDescriptor* m = FindModule(ModuleNameOf(name));
  if (!m) return 2;  // file not found
  if (m->kind == MODULE_PROGRAM) return 11;  // not a library
  HINSTANCE hinst;
  std::shared_ptr<Instance> inst;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    // The search and the Add share one hold of the lock, so two threads loading the same library
    // cannot both make an instance. The later one just raises the count.
    hinst = LibraryInstance(m);
    if (hinst) {
      Instances().Get(hinst)->usage++;
      return hinst;
    }
    inst = std::make_shared<Instance>();
    inst->module = m;
    inst->usage = 1;
    hinst = Instances().Add(inst);
  }
  if (!hinst) return 8;  // out of memory
  if (m->LibMain) {
    // LibMain gets a writable, empty command line and runs with this function's lock released, so
    // other threads can use the tables meanwhile.
    char empty[1] = {0};
    if (!m->LibMain(hinst, 0, 0, empty)) {
      std::lock_guard<std::recursive_mutex> guard(TableLock());
      // Without its record the library counts as not loaded, and the next LoadLibrary runs LibMain
      // again.
      Instances().Remove(hinst);
      return 20;  // DLL initialisation failed
    }
  }
  return hinst;
}

void FreeLibrary(HINSTANCE hinst) {
  const ModuleDescriptor* m = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto inst = Instances().Get(hinst);
    if (!inst || inst->module->kind == MODULE_PROGRAM) return;
    if (--inst->usage > 0) return;
    m = inst->module;
    // The handle is already invalid when WEP runs. The descriptor is separate from the record, so
    // m can still be used.
    Instances().Remove(hinst);
  }
  if (m->WEP) m->WEP(WEP_FREE_DLL);
  ModuleEnded(m->name);
}

FARPROC GetProcAddress(HINSTANCE hinst, LPCSTR name) {
  const ModuleDescriptor* m;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto inst = Instances().Get(hinst);
    if (!inst) return nullptr;
    m = inst->module;
  }
  if (!name) return nullptr;
  for (size_t i = 0; i < m->export_count; ++i) {
    const ExportEntry& e = m->exports[i];
    // A name whose high word is zero is an ordinal: MAKEINTRESOURCE(5) matches the entry with
    // ordinal 5. Other names are compared without regard to case.
    if (IS_INTRESOURCE(name) ? e.ordinal == WORD(uintptr_t(name)) : (e.name && strcasecmp(e.name, name) == 0))
      return e.proc;
  }
  return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (!name) return 0;
  std::string wanted = ModuleNameOf(name);
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto& [handle, inst] : Instances().items())
    if (strcasecmp(inst->module->name, wanted.c_str()) == 0) return handle;
  return 0;
}

int GetModuleUsage(HINSTANCE hinst) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  auto inst = Instances().Get(hinst);
  if (!inst) return 0;
  // Libraries keep a count of their loads. A program's usage is its number of instances, so three
  // running copies give 3.
  if (inst->module->kind != MODULE_PROGRAM) return inst->usage;
  int count = 0;
  for (auto& [handle, other] : Instances().items())
    if (other->module == inst->module) ++count;
  return count;
}

// The directory comes from WIN16.INI, read before the instance table is
// looked at: the profile's lock is never taken under the table's.
int GetModuleFileName(HINSTANCE hinst, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  char dir[144];
  GetPrivateProfileString("modules", "path", "C:\\VANTREL", dir, sizeof dir, "WIN16.INI");
  std::string path;
  {
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto inst = Instances().Get(hinst);
    if (!inst) {
      out[0] = 0;
      return 0;
    }
    path = std::string(dir) + "\\" + inst->module->name + Extension(inst->module);
  }
  // One byte is kept for the terminator: a 21-character path with size 16 gives 15 characters, and
  // 15 is returned.
  size_t n = std::min(path.size(), size_t(size) - 1);
  memcpy(out, path.data(), n);
  out[n] = 0;
  return int(n);
}

// Finding and loading resources. Each module's compiled tables register
// under its name when its shared object (or the test linking it) is loaded;
// an instance handle leads to its module's name and so to its tables.
// FindResource hands out one HRSRC per resource for the life of the
// process; LoadResource copies the bytes into a moveable global block, so
// that a program may lock, change and free it as in Windows.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "core/modules.h"
#include "kernel/resource_data.h"
#include "win/kernel.h"

namespace {

struct Found {
  const win16::ResourceEntry* entry;
};

struct Registry {
  std::mutex mutex;
  std::multimap<std::string, const win16::ResourceTable*> tables;
  win16::core::HandleTable<Found> handles{0xE000, 0xEFFF};
  std::map<const win16::ResourceEntry*, HRSRC> by_entry;
};

Registry& State() {
  static Registry registry;
  return registry;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(toupper((unsigned char)c));
  return s;
}

// A name or type as the caller gives it: a number in the low word, "#123",
// or a name compared without regard to case.
bool Matches(LPCSTR wanted, WORD ordinal, const char* name) {
  if (IS_INTRESOURCE(wanted)) return !name && ordinal == WORD(uintptr_t(wanted));
  if (wanted[0] == '#') {
    char* end = nullptr;
    unsigned long n = strtoul(wanted + 1, &end, 10);
    return !name && end != wanted + 1 && *end == 0 && n <= 0xFFFF && ordinal == n;
  }
  return name && strcasecmp(name, wanted) == 0;
}

std::vector<const win16::ResourceTable*> TablesOf(HINSTANCE hInstance) {
  std::vector<const win16::ResourceTable*> found;
  std::string module = win16::core::ModuleNameOfInstance(hInstance);
  if (module.empty()) return found;
  const ModuleDescriptor* descriptor = win16::core::FindModule(module);
  std::lock_guard<std::mutex> guard(State().mutex);
  auto [first, last] = State().tables.equal_range(Upper(module));
  for (auto it = first; it != last; ++it) found.push_back(it->second);
  // A module may also name its table in its descriptor.
  if (descriptor && descriptor->resources) {
    auto table = static_cast<const win16::ResourceTable*>(descriptor->resources);
    bool known = false;
    for (auto* t : found) known = known || t == table;
    if (!known) found.push_back(table);
  }
  return found;
}

const win16::ResourceEntry* FindEntry(HINSTANCE hInstance, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  for (const win16::ResourceTable* table : TablesOf(hInstance))
    for (size_t i = 0; i < table->count; ++i) {
      const win16::ResourceEntry& e = table->entries[i];
      if (Matches(type, e.type, e.type_name) && Matches(name, e.ordinal, e.name)) return &e;
    }
  return nullptr;
}

const win16::ResourceEntry* EntryOf(HRSRC hResInfo) {
  std::lock_guard<std::mutex> guard(State().mutex);
  auto found = State().handles.Get(hResInfo);
  return found ? found->entry : nullptr;
}

}  // namespace

void win16::RegisterResources(const ResourceTable* table) {
  if (!table || !table->module) return;
  std::lock_guard<std::mutex> guard(State().mutex);
  State().tables.emplace(Upper(table->module), table);
}

std::optional<std::span<const BYTE>> win16::resources::FindData(HINSTANCE hInstance, LPCSTR name, LPCSTR type) {
  const ResourceEntry* e = FindEntry(hInstance, name, type);
  if (!e) return std::nullopt;
  return std::span<const BYTE>(e->data, e->size);
}

HRSRC FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType) {
  const win16::ResourceEntry* e = FindEntry(hInstance, lpName, lpType);
  if (!e) return 0;
  std::lock_guard<std::mutex> guard(State().mutex);
  auto it = State().by_entry.find(e);
  if (it != State().by_entry.end()) return it->second;
  HRSRC handle = State().handles.Add(std::make_shared<Found>(Found{e}));
  if (handle) State().by_entry[e] = handle;
  return handle;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC hResInfo) {
  const win16::ResourceEntry* e = EntryOf(hResInfo);
  if (!e) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, e->size ? e->size : 1);
  if (!block) return 0;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  if (e->size) memcpy(p, e->data, e->size);
  GlobalUnlock(block);
  return block;
}

void* LockResource(HGLOBAL hResData) { return hResData ? GlobalLock(hResData) : nullptr; }

BOOL UnlockResource(HGLOBAL hResData) { return GlobalUnlock(hResData); }

BOOL FreeResource(HGLOBAL hResData) { return GlobalFree(hResData) == 0 ? FALSE : TRUE; }

DWORD SizeofResource(HINSTANCE, HRSRC hResInfo) {
  const win16::ResourceEntry* e = EntryOf(hResInfo);
  return e ? e->size : 0;
}

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName) {
  HRSRC found = FindResource(hInstance, lpTableName, RT_ACCELERATOR);
  return found ? LoadResource(hInstance, found) : 0;
}

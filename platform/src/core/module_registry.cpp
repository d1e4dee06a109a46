// The registered modules. A module registers its descriptor when its shared
// object is loaded (or, linked into a test, at start); lookups go by module
// name, loading NAME.so from the module directory when needed.
#include <dlfcn.h>

#include <map>
#include <vector>

#include "core/core.h"
#include "core/modules.h"

namespace win16::core {
namespace {

struct Registry {
  std::map<std::string, const ModuleDescriptor*> registered;
  std::vector<void*> shared_objects;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(toupper((unsigned char)c));
  return s;
}

}  // namespace

std::string ModuleNameOf(const std::string& path) {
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
    auto it = TheRegistry().registered.find(key);
    if (it != TheRegistry().registered.end()) return it->second;
  }
  // Shared objects are named as the module, in upper case (FTPLINK.so).
  std::string path = ModuleDir() + "/" + key + ".so";
  void* so = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!so) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  TheRegistry().shared_objects.push_back(so);
  auto it = TheRegistry().registered.find(key);
  return it == TheRegistry().registered.end() ? nullptr : it->second;
}

void RegisterModuleDescriptor(const ModuleDescriptor* descriptor) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  TheRegistry().registered[Upper(descriptor->name)] = descriptor;
}

}  // namespace win16::core

void win16::RegisterModule(const ModuleDescriptor* descriptor) { win16::core::RegisterModuleDescriptor(descriptor); }

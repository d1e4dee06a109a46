// Window classes: a class belongs to the module of the instance that
// registered it (every instance of the module uses it, and it outlives the
// registering instance while the module has one), or to every instance when
// registered as a global class.
#include <algorithm>
#include <strings.h>

#include <cstring>

#include "core/core.h"
#include "core/modules.h"
#include "user/classes.h"

namespace win16::user {
namespace {

std::vector<std::shared_ptr<WindowClass>>& Classes() {
  static std::vector<std::shared_ptr<WindowClass>> classes;
  return classes;
}

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

std::string ClassName(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(WORD(uintptr_t(name)));
  return name;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  std::string wanted = ClassName(name);
  std::string module = core::ModuleNameOfInstance(instance);
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::shared_ptr<WindowClass> own, global;
  for (auto& c : Classes()) {
    if (!SameName(c->name, wanted.c_str())) continue;
    if (c->wc.hInstance == instance || instance == 0) return c;
    // A class of another instance of the same module serves as well, also
    // when that instance has ended.
    if (!own && !module.empty() && SameName(c->module, module.c_str())) own = c;
    // A class registered without an instance (the layer's own) serves all.
    if (!global && ((c->wc.style & CS_GLOBALCLASS) || c->wc.hInstance == 0)) global = c;
  }
  return own ? own : global;
}

void ResetClasses() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Classes().clear();
}

ATOM AddClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::string name = ClassName(wc->lpszClassName);
  for (auto& c : Classes())
    if (SameName(c->name, name.c_str()) && (c->wc.hInstance == wc->hInstance || (wc->style & CS_GLOBALCLASS)))
      return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  c->module = core::ModuleNameOfInstance(wc->hInstance);
  c->wc = *wc;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menu_name = wc->lpszMenuName;
  c->wc.lpszClassName = nullptr;
  c->wc.lpszMenuName = c->menu_name.empty() ? wc->lpszMenuName : nullptr;
  c->class_extra.assign(size_t(std::max(0, wc->cbClsExtra)), 0);
  Classes().push_back(c);
  return ATOM(0xC000 + Classes().size());
}

void RemoveModuleClasses(const std::string& module_name) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  auto& all = Classes();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const auto& c) { return !c->module.empty() && SameName(c->module, module_name.c_str()); }),
            all.end());
}

bool RemoveClass(LPCSTR name, HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::string wanted = ClassName(name);
  auto& all = Classes();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (SameName((*it)->name, wanted.c_str()) && (*it)->wc.hInstance == instance) {
      all.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace win16::user

ATOM RegisterClass(const WNDCLASS* wc) { return win16::user::AddClass(wc); }

BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
  return win16::user::RemoveClass(className, hInstance) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* wc) {
  auto c = win16::user::FindClass(className, hInstance);
  if (!c || !wc) return FALSE;
  *wc = c->wc;
  wc->lpszClassName = className;
  if (!c->menu_name.empty()) wc->lpszMenuName = c->menu_name.c_str();
  return TRUE;
}

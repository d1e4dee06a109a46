// Window class lookup for window creation.
#pragma once

#include "user/user_internal.h"

namespace win16::core {
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance);
ATOM AddClass(const WNDCLASS* wc);
bool RemoveClass(LPCSTR name, HINSTANCE instance);
void ResetClasses();
// Forgets the classes of a module, when its last instance has ended.
void RemoveModuleClasses(const std::string& module_name);
// True when both instances are instances of one module (core/modules.cpp).
bool SameModule(HINSTANCE a, HINSTANCE b);
}  // namespace win16::core

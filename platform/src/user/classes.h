// Window classes: lookup for window creation, registration, and their end
// with the module that registered them.
#pragma once

#include <memory>
#include <string>

#include "user/window.h"

namespace win16::user {
std::shared_ptr<WindowClass> FindClass(LPCSTR name, HINSTANCE instance);
ATOM AddClass(const WNDCLASS* wc);
bool RemoveClass(LPCSTR name, HINSTANCE instance);
void ResetClasses();
// Forgets the classes of a module, when its last instance has ended.
void RemoveModuleClasses(const std::string& module_name);
}  // namespace win16::user

// Modules and instances: what LoadLibrary and WinExec hand out. The
// registered modules and their shared objects are in module_registry.cpp,
// instances and program tasks in instances.cpp, the KERNEL calls on them in
// library_calls.cpp, WinExec in winexec.cpp.
#pragma once

#include <optional>
#include <string>

#include "win/kernel.h"

namespace win16::core {
// Starts a program module as a new task (for WinExec and the host program);
// returns its instance handle or a DOS error number below 32.
UINT StartProgram(const std::string& module_name, const std::string& args, UINT show);
// What WinMain of an ended program instance returned, as the 16-bit int it
// is in Windows (a quit code of -1 comes back as -1); nothing when unknown.
std::optional<int> ExitCodeOf(HINSTANCE instance);
// Makes the calling task an instance of a program module of its own (the
// test's task); returns the instance handle, 0 when the module is unknown.
HINSTANCE AdoptTaskAsInstance(const std::string& module_name);
// Frees every library (WEP with WEP_SYSTEM_EXIT) and forgets all instances.
void EndModules();
// A registered descriptor by module name, loading NAME.so when needed.
const ModuleDescriptor* FindModule(const std::string& name);
// The module name of an instance, empty when unknown.
std::string ModuleNameOfInstance(HINSTANCE instance);
// Module name from a command word or path ("C:\X\kvlnet.drv" -> "KVLNET").
std::string ModuleNameOf(const std::string& path);
// True when both instances are instances of one module.
bool SameModule(HINSTANCE a, HINSTANCE b);
}  // namespace win16::core

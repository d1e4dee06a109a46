// The instance table: one record for each instance of a program and each
// loaded library, under TableLock().
#pragma once

#include <memory>

#include "core/core.h"
#include "core/handle_table.h"
#include "win/kernel.h"

namespace win16::core {

struct Instance {
  const ModuleDescriptor* module = nullptr;
  int usage = 0;  // libraries: LoadLibrary count
  HTASK task = 0;
};

HandleTable<Instance>& Instances();
// The library instance of a module, 0 when it is not loaded.
HINSTANCE LibraryInstance(const ModuleDescriptor* m);

}  // namespace win16::core

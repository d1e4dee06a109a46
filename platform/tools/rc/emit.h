// Writes the compiled resources as a C++ source for the module: the bytes
// of each resource, a table of them registered under the module's name
// when the module is loaded, and for a resource-only library its module
// descriptor as well.
#pragma once

#include <string>
#include <vector>

#include "script.h"

namespace rc {

struct EmitOptions {
  std::string module;    // module name, upper case
  std::string script;    // for the heading comment
  bool library = false;  // a module of resources only: emit its descriptor
};

std::string EmitSource(const std::vector<Resource>& resources, const EmitOptions& options);

}  // namespace rc

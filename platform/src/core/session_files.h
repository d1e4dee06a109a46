// The session's files: the root directory (drive C:), the Windows directory
// with its default profile files, and the module directory.
#pragma once

#include <string>

namespace win16::core {
// The root to use when none is given: WIN16_ROOT, else $XDG_DATA_HOME/win16,
// else ~/.local/share/win16.
std::string DefaultRoot();
// The module directory: WIN16_MODULES, else where the layer's shared object lies.
std::string FindModuleDir();
// Creates the root's directories and the default profile files that are
// missing; false when the Windows directory cannot be made.
bool PrepareRoot(const std::string& root);
}  // namespace win16::core

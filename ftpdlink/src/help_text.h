// The HELP text: every command of the table, six to a line, unimplemented
// ones marked with "*".
#pragma once

#include <cstddef>

namespace ftpd {

constexpr size_t kHelpTextSize = 2048;
size_t BuildHelpText(char (&text)[kHelpTextSize]);

}  // namespace ftpd

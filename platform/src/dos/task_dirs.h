// The calling task's current directory of a drive as the components below
// the drive's root; shared by the drive table and the path mapping.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace win16::dos {

// Nothing when the drive is not configured.
std::optional<std::vector<std::string>> CurrentComponents(int drive);
void SetCurrentComponents(int drive, std::vector<std::string> components);

}  // namespace win16::dos

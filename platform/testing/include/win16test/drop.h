// Test support for drag and drop: drops host files on a window as the
// desktop would, their names as the session's DOS paths.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace win16test {

// Posts WM_DROPFILES to hwnd with a drop handle of the files (host paths
// under the session's drives) at a client point; false when a file is on
// no drive of the session or the window does not accept files.
bool DropFiles(HWND hwnd, const std::vector<std::string>& host_paths, POINT client, bool non_client = false);

}  // namespace win16test

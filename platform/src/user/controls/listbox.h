// The list box's items and LB_DIR's listing, shared by listbox.cpp and
// listbox_dir.cpp.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace win16::user::controls {

// The entries LB_DIR adds for a DOS file spec and DDL_ attributes: files
// and "[directory]" names as DOS lists them in lower case, "[-c-]" for
// drives. False for a spec whose directory cannot be read.
bool DirectoryEntries(const std::string& spec, UINT attributes, std::vector<std::string>* entries);

}  // namespace win16::user::controls

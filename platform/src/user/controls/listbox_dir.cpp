// LB_DIR's listing over the session's DOS: the spec (relative to the task's
// current drive and directory) is searched with the attributes asked for.
// Plain files come unless DDL_EXCLUSIVE asks for only the kinds named;
// read-only, hidden and system files and archive files by their flags;
// directories as "[name]" ("[..]" included, "." never); drives as "[-c-]",
// those of the drive table and those a network device serves.
#include <algorithm>
#include <cctype>

#include "dos/drive_backend.h"
#include "dos/paths.h"
#include "user/controls/listbox.h"
#include "win/dosrt.h"

namespace win16::user::controls {

bool DirectoryEntries(const std::string& spec, UINT attributes, std::vector<std::string>* entries) {
  bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
  unsigned search = _A_NORMAL | _A_RDONLY | _A_ARCH;
  if (attributes & DDL_DIRECTORY) search |= _A_SUBDIR;
  if (attributes & DDL_HIDDEN) search |= _A_HIDDEN;
  if (attributes & DDL_SYSTEM) search |= _A_SYSTEM;
  find_t found{};
  std::string pattern = spec.empty() ? "*.*" : spec;
  unsigned err = _dos_findfirst(pattern.c_str(), search, &found);
  if (err != 0 && err != 18 && err != 2) return false;
  for (; err == 0; err = _dos_findnext(&found)) {
    std::string name = found.name;
    if (name == ".") continue;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(tolower(c)); });
    unsigned a = static_cast<unsigned char>(found.attrib);
    if (a & _A_SUBDIR) {
      if (attributes & DDL_DIRECTORY) entries->push_back("[" + name + "]");
      continue;
    }
    bool wanted;
    if (exclusive) {
      wanted = ((attributes & DDL_READONLY) && (a & _A_RDONLY)) || ((attributes & DDL_HIDDEN) && (a & _A_HIDDEN)) ||
               ((attributes & DDL_SYSTEM) && (a & _A_SYSTEM)) || ((attributes & DDL_ARCHIVE) && (a & _A_ARCH));
    } else {
      // Read-write files always; the others by their flags.
      wanted = true;
      if ((a & _A_HIDDEN) && !(attributes & DDL_HIDDEN)) wanted = false;
      if ((a & _A_SYSTEM) && !(attributes & DDL_SYSTEM)) wanted = false;
    }
    if (wanted) entries->push_back(name);
  }
  if (attributes & DDL_DRIVES) {
    for (int d = 0; d < 26; ++d) {
      auto drive = dos::DriveInfo(d);
      if ((drive && drive->exists) || dos::DriveBackendOf(d)) entries->push_back(std::string("[-") + char('a' + d) + "-]");
    }
  }
  return true;
}

}  // namespace win16::user::controls

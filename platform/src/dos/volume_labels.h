// Volume labels of the session's drives: WIN16.INI [labels] gives a drive
// its label ("D=SYSTEM DISK"), which DOS's search for the volume label
// alone (_A_VOLID) finds in the drive's root, as DOS keeps it: at most
// eleven characters of those DOS allows in a label, in upper case, listed
// as an 8.3 name (the first eight characters, a dot, the rest). A drive
// without an entry, or whose entry DOS could not hold, has no label.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/dosrt.h"

namespace win16::dos {

// The label of a configured drive (0 = A), trailing blanks dropped.
std::optional<std::string> VolumeLabel(int drive);

// _dos_findfirst for attributes _A_VOLID: the label of the drive whose
// root dir names (as the search names it, "C:\" or "\"), when it matches
// the pattern; 0 or the DOS error, as _dos_findfirst gives them.
unsigned FindVolumeLabel(std::string_view dir, std::string_view pattern, find_t* buffer);

}  // namespace win16::dos

// What the file pane needs of names and filters: the kind of a file by its
// extension (0 other, 1 text, 2 binary) from the document's extension
// lists, the patterns of a filter, and the components of a path.
#pragma once

#include <string>
#include <vector>

// The extension is what follows the first '.' of the name; it is compared
// without regard to case with each line of the text list, then of the
// binary list (lines end with CR LF or LF).
int GetFileKind(const std::string& name, const std::string& textExtensions, const std::string& binaryExtensions);
// The patterns of a filter, split at blanks and commas.
std::vector<std::string> FilterPatterns(const std::string& filter);
// A path's components: the first up to and with its first '\' ("c:\"; a
// path without one gets it), then each name between two '\'. A trailing
// '\' makes no empty component.
std::vector<std::string> PathComponents(const std::string& path);

/*
 * Sorts file names by extension and cuts filters and paths into parts, with plain string scans
 * that keep no state between calls. The kind lookup walks the two extension lists line by line and
 * stops at the first match, so an extension in both lists counts as text. The two splitters drop
 * empty pieces, so doubled separators add nothing.
 */
#include "file_kinds.h"

#include <strings.h>

namespace {

// Blanks and a CR are cut from the end of a line but not from its start, so a line " txt" does not
// match "txt".
bool ListHolds(const std::string& list, const std::string& extension) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && strcasecmp(line.c_str(), extension.c_str()) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

int GetFileKind(const std::string& name, const std::string& textExtensions, const std::string& binaryExtensions) {
  // "a.tar.gz" has the extension "tar.gz", and "readme." has none and is kind 0.
  size_t dot = name.find('.');
  if (dot == std::string::npos || dot + 1 >= name.size()) return 0;
  std::string extension = name.substr(dot + 1);
  if (ListHolds(textExtensions, extension)) return 1;
  if (ListHolds(binaryExtensions, extension)) return 2;
  return 0;
}

std::vector<std::string> FilterPatterns(const std::string& filter) {
  std::vector<std::string> patterns;
  std::string pattern;
  // The added blank ends the last pattern, which would otherwise never be stored.
  for (char c : filter + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!pattern.empty()) patterns.push_back(pattern);
      pattern.clear();
    } else {
      pattern += c;
    }
  }
  return patterns;
}

std::vector<std::string> PathComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t slash = path.find('\\');
  if (slash == std::string::npos) {
    if (!path.empty()) parts.push_back(path + "\\");
    return parts;
  }
  // "c:\dos\\bin" gives "c:\", "dos" and "bin".
  parts.push_back(path.substr(0, slash + 1));
  size_t start = slash + 1;
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

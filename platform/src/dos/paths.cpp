// DOS paths to host paths; see paths.h.
#include "dos/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "dos/aliases.h"
#include "dos/task_dirs.h"
#include "kernel/ansi_case.h"

namespace win16::dos {
namespace {

constexpr size_t kMaxPath = 259;  // a DOS path of Windows 3.1 fits 260 bytes with its NUL

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// A character DOS does not allow in a name.
bool IsBadNameChar(unsigned char c) {
  return c < 0x20 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == ':';
}

// The host entry of dir that the DOS name stands for: an exact match, else
// the first (in byte order) that matches without regard to case, else the
// entry whose alias it is.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  if (lstat((dir + "/" + name).c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (kernel::AnsiEqualNoCase(entry, name) && (!best || entry < *best)) best = std::string(entry);
  }
  closedir(d);
  if (best) return best;
  if (auto entry = EntryOfAlias(dir, name)) return entry;
  // A name too long for DOS stands for the name DOS cuts it to.
  auto taken = DosTakes(name);
  if (taken && *taken != name) return FindEntry(dir, *taken);
  return std::nullopt;
}

}  // namespace

std::optional<ResolvedPath> Resolve(std::string_view dos_path, int* dos_error) {
  int scratch;
  if (!dos_error) dos_error = &scratch;
  *dos_error = 0;
  if (dos_path.size() > kMaxPath || dos_path.find('\0') != std::string_view::npos) {
    *dos_error = kErrorPathNotFound;
    return std::nullopt;
  }
  int drive;
  std::string_view rest = dos_path;
  if (rest.size() >= 2 && rest[1] == ':') {
    unsigned char letter = kernel::AnsiToUpperChar(static_cast<unsigned char>(rest[0]));
    if (letter < 'A' || letter > 'Z') {
      *dos_error = kErrorInvalidDrive;
      return std::nullopt;
    }
    drive = letter - 'A';
    rest.remove_prefix(2);
  } else {
    drive = CurrentDrive();
  }
  auto info = DriveInfo(drive);
  if (!info || !info->exists) {
    *dos_error = kErrorInvalidDrive;
    return std::nullopt;
  }
  std::vector<std::string> components;
  if (rest.empty() || !IsSlash(rest[0])) {
    auto current = CurrentComponents(drive);
    if (!current) {
      *dos_error = kErrorInvalidDrive;
      return std::nullopt;
    }
    components = std::move(*current);
  }
  // Split, dropping "." and climbing for ".."; a climb above the root is refused.
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSlash(rest[end])) ++end;
    std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    bool last = rest.find_first_not_of("\\/") == std::string_view::npos;
    int bad = last ? kErrorFileNotFound : kErrorPathNotFound;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (components.empty()) {
        *dos_error = kErrorPathNotFound;
        return std::nullopt;
      }
      components.pop_back();
      continue;
    }
    // DOS ignores the dots that end a name ("README." is README).
    while (!component.empty() && component.back() == '.') component.remove_suffix(1);
    if (component.empty() || std::any_of(component.begin(), component.end(), [](char c) { return IsBadNameChar(static_cast<unsigned char>(c)); })) {
      *dos_error = bad;
      return std::nullopt;
    }
    components.emplace_back(component);
  }
  ResolvedPath result;
  result.drive = drive;
  result.host = info->host_dir;
  result.is_root = components.empty();
  result.exists = true;
  // The DOS spelling of each component: an existing entry's name as the host
  // has it, or its alias when that name is no DOS name.
  std::vector<std::string> dos_names = components;
  for (size_t i = 0; i < components.size(); ++i) {
    bool last = i + 1 == components.size();
    auto entry = FindEntry(result.host, components[i]);
    if (!entry && !last) {
      *dos_error = kErrorPathNotFound;
      return std::nullopt;
    }
    if (entry) {
      components[i] = *entry;
      dos_names[i] = DosNameOf(result.host, *entry);
    } else if (auto taken = DosTakes(components[i])) {
      // A new entry gets the name DOS cuts the given one to.
      components[i] = dos_names[i] = *taken;
    }
    result.host += "/" + components[i];
    if (!last) {
      struct stat st;
      if (stat(result.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *dos_error = kErrorPathNotFound;
        return std::nullopt;
      }
    } else {
      result.exists = entry.has_value();
      result.name = components[i];
    }
  }
  result.dos = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) result.dos += '\\';
    result.dos += dos_names[i];
  }
  return result;
}

std::optional<std::string> HostPath(std::string_view dos_path, int* dos_error) {
  auto resolved = Resolve(dos_path, dos_error);
  if (!resolved) return std::nullopt;
  return resolved->host;
}

bool ChangeDirectory(std::string_view dos_path, int* dos_error) {
  int scratch;
  if (!dos_error) dos_error = &scratch;
  auto resolved = Resolve(dos_path, dos_error);
  if (!resolved) return false;
  struct stat st;
  if (!resolved->exists || stat(resolved->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *dos_error = kErrorPathNotFound;
    return false;
  }
  std::vector<std::string> components;
  std::string_view rest = std::string_view(resolved->dos).substr(3);
  while (!rest.empty()) {
    size_t slash = rest.find('\\');
    components.emplace_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  SetCurrentComponents(resolved->drive, std::move(components));
  return true;
}

}  // namespace win16::dos

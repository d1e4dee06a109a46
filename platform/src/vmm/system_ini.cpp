// The device= lines of SYSTEM.INI [386Enh]. The section holds one such key
// per device, so the profile calls (first match wins) cannot list them; the
// file is read here line by line.
#include <strings.h>

#include <fstream>
#include <string_view>

#include "dos/paths.h"
#include "vmm/vmm_internal.h"
#include "win/kernel.h"

namespace win16::vmm {
namespace {

std::string_view Trim(std::string_view s) {
  size_t start = s.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(" \t\r\n");
  return s.substr(start, end - start + 1);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::vector<std::string> SystemIniDeviceEntries() {
  std::vector<std::string> entries;
  char windows_dir[144];
  UINT n = GetWindowsDirectory(windows_dir, sizeof windows_dir);
  if (n == 0 || n >= sizeof windows_dir) return entries;
  std::string dos_path = std::string(windows_dir) + "\\SYSTEM.INI";
  int error = 0;
  std::optional<std::string> host = win16::dos::HostPath(dos_path, &error);
  if (!host) return entries;
  std::ifstream in(*host, std::ios::binary);
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';') continue;
    if (text[0] == '[') {
      size_t close = text.find(']');
      in_section = close != std::string_view::npos && SameText(Trim(text.substr(1, close - 1)), "386Enh");
      continue;
    }
    if (!in_section) continue;
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || !SameText(Trim(text.substr(0, eq)), "device")) continue;
    std::string_view value = Trim(text.substr(eq + 1));
    if (!value.empty()) entries.emplace_back(value);
  }
  return entries;
}

}  // namespace win16::vmm

/*
 * Reads the install and hosts directories from a profile whose file and section names come from
 * the caller's text loader.
 */
#include "common/profile_paths.h"

#include <array>

#include "win/kernel.h"

namespace {

std::string ReadValue(const char* section, const char* key, const char* file) {
  std::array<char, kProfilePathSize> value{};
  GetPrivateProfileString(section, key, "", value.data(), int(value.size()), file);
  // Forces an end within the array before it becomes a string.
  value.back() = '\0';
  return value.data();
}

}  // namespace

ProfilePaths ReadProfilePaths(LoadTextProc load_text) {
  ProfilePaths paths;
  std::array<char, kProfilePathSize> file{}, section{};
  if (!load_text) return paths;
  // Without both names nothing is looked up, and the paths stay as constructed.
  if (load_text(IDS_PROFILE_FILE, file.data(), int(file.size())) <= 0) return paths;
  if (load_text(IDS_PROFILE_SECTION, section.data(), int(section.size())) <= 0) return paths;
  file.back() = section.back() = '\0';
  paths.install_directory = ReadValue(section.data(), "DEFPATH", file.data());
  paths.hosts_directory = ReadValue(section.data(), "HOSTSPATH", file.data());
  return paths;
}

// Volume labels: read from WIN16.INI [labels] at each search, so a label
// set while the session runs is found at once.
#include "dos/volume_labels.h"

#include <cerrno>
#include <cstring>

#include "core/core.h"
#include "dos/paths.h"
#include "dos/search_pattern.h"
#include "kernel/ansi_case.h"
#include "kernel/profile_file.h"

namespace win16::dos {
namespace {

constexpr size_t kLabelSize = 11;

bool AllowedInLabel(unsigned char c) { return c >= ' ' && !strchr("*?/\\|.,;:+=<>[]\"", c); }

// The label as DOS would hold it, or nothing for one it could not.
std::optional<std::string> AsLabel(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > kLabelSize || text.front() == ' ') return std::nullopt;
  for (char c : text) {
    if (!AllowedInLabel(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return kernel::AnsiUpperString(text);
}

unsigned Fail(unsigned dos_error) {
  errno = ENOENT;
  return dos_error;
}

}  // namespace

std::optional<std::string> VolumeLabel(int drive) {
  if (drive < 0 || drive >= 26 || !DriveInfo(drive)) return std::nullopt;
  profile::Document doc;
  if (!profile::Read(core::HostWin16Ini(), &doc)) return std::nullopt;
  const char letter = static_cast<char>('A' + drive);
  for (const auto& [key, value] : profile::Entries(doc, "labels")) {
    std::string_view k = key;
    if (k.size() == 2 && k[1] == ':') k.remove_suffix(1);
    if (k.size() == 1 && kernel::AnsiToUpperChar(static_cast<unsigned char>(k[0])) == letter) return AsLabel(value);
  }
  return std::nullopt;
}

unsigned FindVolumeLabel(std::string_view dir, std::string_view pattern, find_t* buffer) {
  int error = 0;
  auto where = Resolve(dir, &error);
  if (!where || !where->exists) return Fail(kErrorPathNotFound);
  if (!where->is_root) return Fail(kErrorNoMoreFiles);  // the label is an entry of the root
  auto label = VolumeLabel(where->drive);
  if (!label) return Fail(kErrorNoMoreFiles);
  Chars11 padded;
  padded.fill(' ');
  memcpy(padded.data(), label->data(), label->size());
  if (!Matches(AsPattern(pattern), padded)) return Fail(kErrorNoMoreFiles);
  // Listed as an 8.3 name: "SYSTEM DISK" is "SYSTEM D.ISK".
  std::string listed = label->substr(0, 8);
  if (label->size() > 8) listed += "." + label->substr(8);
  *buffer = find_t{};
  buffer->attrib = _A_VOLID;
  buffer->wr_date = (1 << 5) | 1;  // 1980-01-01
  static_assert(sizeof buffer->name > kLabelSize + 1);
  memcpy(buffer->name, listed.data(), listed.size());
  buffer->name[listed.size()] = '\0';
  return 0;
}

}  // namespace win16::dos

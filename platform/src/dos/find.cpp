// Directory search (_dos_findfirst, _dos_findnext) with DOS's wildcards: a
// name and a pattern are compared as the eleven characters of an 8.3 name,
// base and extension padded with spaces, where '*' fills the rest of its
// part with '?' and '?' matches any character, the padding included. So
// "*.*" matches every name and "*." the names without an extension.
//
// Host names that are valid 8.3 names are listed in their own case, every
// other host entry under its alias (dos/aliases.h); "." and ".." come first
// in a directory other than a root. Directories and hidden or system
// entries are listed only when asked for; a search for the volume label
// alone gives the drive's label (dos/volume_labels.h). A search is taken as
// a snapshot at findfirst; its state is named by a number kept in the
// record's reserved bytes, and the oldest of too many unfinished searches
// is dropped.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "dos/aliases.h"
#include "dos/drive_backend.h"
#include "dos/paths.h"
#include "dos/search_pattern.h"
#include "dos/volume_labels.h"
#include "kernel/ansi_case.h"
#include "win/dosrt.h"

using namespace win16::dos;

namespace {

constexpr size_t kMaxSearches = 64;
constexpr char kMagic[4] = {'F', 'N', 'D', '1'};

struct Searches {
  std::mutex mutex;
  uint32_t next_id = 1;
  std::map<uint32_t, std::vector<find_t>> pending;  // what findnext still gives
};

Searches& State() {
  static Searches searches;
  return searches;
}

void DosTime(time_t t, unsigned short* wr_time, unsigned short* wr_date) {
  struct tm tm {};
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) {
    *wr_time = 0;
    *wr_date = (1 << 5) | 1;  // 1980-01-01
    return;
  }
  *wr_time = static_cast<unsigned short>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  *wr_date = static_cast<unsigned short>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

unsigned Fail(unsigned dos_error) {
  errno = ENOENT;
  return dos_error;
}

void Give(find_t* buffer, const find_t& entry, uint32_t id) {
  *buffer = entry;
  std::memset(buffer->reserved, 0, sizeof buffer->reserved);
  std::memcpy(buffer->reserved, kMagic, sizeof kMagic);
  std::memcpy(buffer->reserved + sizeof kMagic, &id, sizeof id);
}

}  // namespace

namespace win16::dos {

// A pattern as eleven characters with '*' spread into '?'.
Chars11 AsPattern(std::string_view pattern) {
  Chars11 out;
  out.fill(' ');
  if (pattern == "." || pattern == "..") {
    std::memcpy(out.data(), pattern.data(), pattern.size());
    return out;
  }
  size_t dot = pattern.find('.');
  std::string_view fields[2] = {pattern.substr(0, dot),
                               dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1)};
  const size_t offsets[2] = {0, 8}, lengths[2] = {8, 3};
  for (int p = 0; p < 2; ++p) {
    for (size_t i = 0; i < lengths[p] && i < fields[p].size(); ++i) {
      char c = fields[p][i];
      if (c == '*') {
        for (size_t j = i; j < lengths[p]; ++j) out[offsets[p] + j] = '?';
        break;
      }
      out[offsets[p] + i] = static_cast<char>(win16::kernel::AnsiToUpperChar(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

bool Matches(const Chars11& pattern, const Chars11& name) {
  for (size_t i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

}  // namespace win16::dos

unsigned _dos_findfirst(const char* path, unsigned attributes, struct find_t* buffer) {
  if (!path || !buffer) return Fail(kErrorFileNotFound);
  if (IsBackendPath(path)) return BackendFindFirst(path, attributes, buffer);
  std::string_view full = path;
  size_t cut = full.find_last_of("\\/");
  if (cut == std::string_view::npos && full.size() >= 2 && full[1] == ':') cut = 1;
  std::string dir(cut == std::string_view::npos ? std::string_view(".") : full.substr(0, cut + 1));
  std::string_view pattern = cut == std::string_view::npos ? full : full.substr(cut + 1);
  if (dir.size() == 2 && dir[1] == ':') dir += '.';
  if (pattern.empty() || pattern.size() > 12) return Fail(kErrorFileNotFound);
  // A search for the volume label alone finds the label of the drive.
  if (attributes == _A_VOLID) return FindVolumeLabel(dir, pattern, buffer);

  int error = 0;
  auto where = Resolve(dir, &error);
  struct stat st;
  if (!where || !where->exists || stat(where->host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Fail(kErrorPathNotFound);
  Chars11 wanted = AsPattern(pattern);
  const bool read_only_drive = DriveIsReadOnly(where->drive);

  std::vector<std::pair<std::string, find_t>> found;
  DIR* d = opendir(where->host.c_str());
  if (!d) return Fail(kErrorPathNotFound);
  std::vector<std::string> host_names;
  bool dots = false;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") dots = true;
    else host_names.emplace_back(name);
  }
  closedir(d);
  std::vector<std::string> dos_names = DosNamesOf(where->host, host_names);
  if (dots && !where->is_root) {
    host_names.insert(host_names.begin(), {".", ".."});
    dos_names.insert(dos_names.begin(), {".", ".."});
  }
  for (size_t i = 0; i < host_names.size(); ++i) {
    const std::string& name = dos_names[i];
    auto name83 = win16::dos::Name83(name);
    if (!name83 || !Matches(wanted, *name83)) continue;
    struct stat es;
    if (stat((where->host + "/" + host_names[i]).c_str(), &es) != 0) continue;
    find_t entry{};
    if (S_ISDIR(es.st_mode)) entry.attrib = _A_SUBDIR;
    else if (S_ISREG(es.st_mode)) entry.attrib = _A_ARCH;
    else entry.attrib = _A_SYSTEM;  // a device or pipe of the host
    if ((!(es.st_mode & S_IWUSR) || read_only_drive) && !S_ISDIR(es.st_mode)) entry.attrib |= _A_RDONLY;
    unsigned special = static_cast<unsigned char>(entry.attrib) & (_A_SUBDIR | _A_HIDDEN | _A_SYSTEM);
    if (special & ~attributes) continue;
    DosTime(es.st_mtim.tv_sec, &entry.wr_time, &entry.wr_date);
    entry.size = S_ISREG(es.st_mode) ? static_cast<LONG>(std::min<off_t>(es.st_size, 0x7FFFFFFF)) : 0;
    std::memcpy(entry.name, name.data(), name.size());
    entry.name[name.size()] = '\0';
    std::string key = name == "." ? std::string("\x01") : name == ".." ? std::string("\x02")
                                                                       : win16::kernel::AnsiUpperString(name);
    found.emplace_back(key + '\0' + std::string(name), entry);
  }
  if (found.empty()) return Fail(kErrorFileNotFound);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::lock_guard<std::mutex> guard(State().mutex);
  uint32_t id = State().next_id++;
  if (State().next_id == 0) State().next_id = 1;
  std::vector<find_t> rest;
  for (size_t i = 1; i < found.size(); ++i) rest.push_back(found[i].second);
  if (!rest.empty()) {
    State().pending[id] = std::move(rest);
    while (State().pending.size() > kMaxSearches) State().pending.erase(State().pending.begin());
  }
  Give(buffer, found[0].second, id);
  return 0;
}

unsigned _dos_findnext(struct find_t* buffer) {
  if (buffer && IsBackendSearch(buffer)) return BackendFindNext(buffer);
  if (!buffer || std::memcmp(buffer->reserved, kMagic, sizeof kMagic) != 0) return Fail(kErrorNoMoreFiles);
  uint32_t id;
  std::memcpy(&id, buffer->reserved + sizeof kMagic, sizeof id);
  std::lock_guard<std::mutex> guard(State().mutex);
  auto it = State().pending.find(id);
  if (it == State().pending.end() || it->second.empty()) {
    if (it != State().pending.end()) State().pending.erase(it);
    return Fail(kErrorNoMoreFiles);
  }
  find_t entry = it->second.front();
  it->second.erase(it->second.begin());
  if (it->second.empty()) State().pending.erase(it);
  Give(buffer, entry, id);
  return 0;
}

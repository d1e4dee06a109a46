// The profile calls: WIN.INI and private profile files on DOS paths. A bare
// file name means the Windows directory. Reads of a file that does not
// exist give the default; a write creates file and section. Each call reads
// the file afresh, so a change by another program is seen at once, and a
// write replaces the file atomically. Values and names that would break the
// file's lines (a line end in a value, '=' in a key, ']' in a section) are
// refused.
#include <sys/stat.h>

#include <mutex>
#include <string>
#include <string_view>

#include "dos/paths.h"
#include "kernel/profile_file.h"
#include "win/kernel.h"

namespace {

std::mutex& ProfileLock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::string> ProfileHostPath(LPCSTR file, bool for_writing = false) {
  if (!file || !*file) return std::nullopt;
  std::string_view name = file;
  std::string dos = name.find_first_of("\\/:") == std::string_view::npos ? "C:\\WINDOWS\\" + std::string(name)
                                                                           : std::string(name);
  auto resolved = win16::dos::Resolve(dos, nullptr);
  if (!resolved || resolved->is_root) return std::nullopt;
  if (for_writing && win16::dos::DriveIsReadOnly(resolved->drive)) return std::nullopt;
  struct stat st;
  if (resolved->exists && stat(resolved->host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;
  return resolved->host;
}

win16::profile::Document Load(LPCSTR file) {
  win16::profile::Document doc;
  if (auto host = ProfileHostPath(file)) {
    if (!win16::profile::Read(*host, &doc)) doc = {};
  }
  return doc;
}

int CopyValue(std::string_view value, LPSTR buffer, int size) {
  size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
  value.copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// Names separated by NULs with a second NUL at the end; a list that does not
// fit is cut to size - 2 bytes and ends in two NULs.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& n : names) {
    list += n;
    list += '\0';
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  if (list.empty()) {
    buffer[0] = buffer[1] = '\0';
    return 0;
  }
  if (list.size() + 1 <= static_cast<size_t>(size)) {
    list.copy(buffer, list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());
  }
  size_t n = static_cast<size_t>(size - 2);
  list.copy(buffer, n);
  buffer[n] = buffer[n + 1] = '\0';
  return size - 2;
}

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
  if (!buffer || size <= 0) return 0;
  std::lock_guard<std::mutex> guard(ProfileLock());
  win16::profile::Document doc = Load(file);
  if (!section) return CopyList(win16::profile::SectionNames(doc), buffer, size);
  if (!key) return CopyList(win16::profile::KeyNames(doc, section).value_or(std::vector<std::string>{}), buffer, size);
  auto value = win16::profile::GetValue(doc, section, key);
  return CopyValue(value ? std::string_view(*value) : std::string_view(def ? def : ""), buffer, size);
}

// Leading decimal digits as a 16-bit UINT: "12abc" is 12, a negative number
// wraps ("-1" is 65535), no digits at all give the default.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
  if (!section || !key) return static_cast<UINT>(def);
  std::optional<std::string> value;
  {
    std::lock_guard<std::mutex> guard(ProfileLock());
    value = win16::profile::GetValue(Load(file), section, key);
  }
  if (!value) return static_cast<UINT>(def);
  std::string_view v = *value;
  bool negative = !v.empty() && v[0] == '-';
  if (negative) v.remove_prefix(1);
  if (v.empty() || v[0] < '0' || v[0] > '9') return static_cast<UINT>(def);
  uint32_t n = 0;
  for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10 + static_cast<uint32_t>(v[i] - '0');
  return static_cast<UINT>(negative ? 0u - n : n);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section && !key && !value) return TRUE;  // flushes a cache this layer does not keep
  if (!section || !file) return FALSE;
  std::string_view s = Trimmed(section);
  if (s.empty() || HasLineEnd(s) || s.find(']') != std::string_view::npos) return FALSE;
  if (key) {
    std::string_view k = Trimmed(key);
    if (k.empty() || HasLineEnd(k) || k.find('=') != std::string_view::npos || k[0] == '[' || k[0] == ';')
      return FALSE;
  }
  if (value && HasLineEnd(value)) return FALSE;
  std::lock_guard<std::mutex> guard(ProfileLock());
  auto host = ProfileHostPath(file, true);
  if (!host) return FALSE;
  win16::profile::Document doc;
  if (!win16::profile::Read(*host, &doc)) return FALSE;  // never replace a file that could not be read
  if (!key) {
    if (!win16::profile::DeleteSection(doc, section)) return TRUE;
  } else if (!value) {
    if (!win16::profile::DeleteKey(doc, section, key)) return TRUE;
  } else {
    win16::profile::SetValue(doc, section, key, value);
  }
  return win16::profile::WriteAtomically(*host, doc) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, def, buffer, size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) { return GetPrivateProfileInt(section, key, def, "WIN.INI"); }

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, "WIN.INI");
}

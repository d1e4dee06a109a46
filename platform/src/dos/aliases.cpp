// DOS names and aliases; see aliases.h.
#include "dos/aliases.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "kernel/ansi_case.h"

namespace win16::dos {
namespace {

constexpr size_t kKeptDirectories = 1024;

bool IsNameChar(unsigned char c) { return c > 0x20 && !std::strchr("\"*+,/:;<=>?[\\]|.", c) && c != 0x7F; }

// A character of a name as an alias carries it: ASCII letters in upper
// case, digits and a few marks as they are, anything else '_'.
char AliasChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("_-$#&@!%()'{}^~`", c)) return char(c);
  return '_';
}

// The characters of text that an alias keeps: blanks and dots dropped.
std::string AliasPart(std::string_view text, size_t limit) {
  std::string part;
  for (char c : text) {
    if (part.size() == limit) break;
    if (c == ' ' || c == '.') continue;
    part += AliasChar(static_cast<unsigned char>(c));
  }
  return part;
}

uint32_t Hash(std::string_view name, unsigned salt) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  for (int i = 0; i < 4; ++i) h = (h ^ ((salt >> (8 * i)) & 0xFF)) * 16777619u;
  return h;
}

// The alias to try for a name, the first (attempt 0) and those after a clash.
std::string Candidate(std::string_view name, unsigned attempt) {
  size_t dot = name.rfind('.');
  if (dot == 0) dot = std::string_view::npos;  // ".profile" has no extension
  std::string base = AliasPart(name.substr(0, dot), 4);
  if (base.empty()) base.push_back('_');
  std::string ext = dot == std::string_view::npos ? std::string() : AliasPart(name.substr(dot + 1), 3);
  uint32_t h = Hash(name, attempt);
  h = (h ^ (h >> 12) ^ (h >> 24)) & 0xFFF;
  static const char kHex[] = "0123456789ABCDEF";
  std::string alias = base;
  alias.push_back('~');
  for (int shift = 8; shift >= 0; shift -= 4) alias.push_back(kHex[(h >> shift) & 0xF]);
  if (!ext.empty()) {
    alias.push_back('.');
    alias.append(ext);
  }
  return alias;
}

// The aliases of one host directory: by host name, and host name by alias
// (in upper case).
struct Directory {
  std::map<std::string, std::string> alias_of;
  std::map<std::string, std::string> entry_of;
};

struct Table {
  std::mutex mutex;
  std::map<std::string, Directory> dirs;
};

Table& Aliases() {
  static Table table;
  return table;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// The DOS names that entries of the directory have by themselves, in upper case.
std::set<std::string> OwnNames(const std::vector<std::string>& names) {
  std::set<std::string> own;
  for (const std::string& n : names)
    if (IsDosName(n)) own.insert(UpperAscii(n));
  return own;
}

// Brings the directory's aliases up to date with its entries: entries that
// are gone lose theirs, an alias that an entry's own name now takes moves,
// and every entry without a DOS name gets one. Earlier aliases are kept.
Directory& Refresh(Table& table, const std::string& dir, const std::vector<std::string>& names) {
  if (table.dirs.size() >= kKeptDirectories && !table.dirs.count(dir)) table.dirs.erase(table.dirs.begin());
  Directory& d = table.dirs[dir];
  std::set<std::string> taken = OwnNames(names);
  std::vector<std::string> longs;
  for (const std::string& n : names)
    if (n != "." && n != ".." && !IsDosName(n)) longs.push_back(n);
  std::sort(longs.begin(), longs.end());
  Directory fresh;
  std::vector<std::string> waiting;
  for (const std::string& n : longs) {
    auto kept = d.alias_of.find(n);
    if (kept != d.alias_of.end() && !taken.count(UpperAscii(kept->second))) {
      taken.insert(UpperAscii(kept->second));
      fresh.alias_of[n] = kept->second;
    } else {
      waiting.push_back(n);
    }
  }
  for (const std::string& n : waiting) {
    std::string alias;
    for (unsigned attempt = 0;; ++attempt) {
      alias = Candidate(n, attempt);
      if (!taken.count(UpperAscii(alias))) break;
    }
    taken.insert(UpperAscii(alias));
    fresh.alias_of[n] = alias;
  }
  for (const auto& [name, alias] : fresh.alias_of) fresh.entry_of[UpperAscii(alias)] = name;
  d = std::move(fresh);
  return d;
}

std::vector<std::string> ReadNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    closedir(d);
  }
  return names;
}

bool Exists(const std::string& dir, const std::string& name) {
  struct stat st;
  return lstat((dir + "/" + name).c_str(), &st) == 0;
}

}  // namespace

std::optional<std::array<char, 11>> Name83(std::string_view name) {
  std::array<char, 11> out;
  out.fill(' ');
  if (name == "." || name == "..") {
    std::memcpy(out.data(), name.data(), name.size());
    return out;
  }
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
  if (dot != std::string_view::npos && ext.empty()) return std::nullopt;
  for (char c : base)
    if (!IsNameChar(static_cast<unsigned char>(c))) return std::nullopt;
  for (char c : ext)
    if (!IsNameChar(static_cast<unsigned char>(c))) return std::nullopt;
  for (size_t i = 0; i < base.size(); ++i) out[i] = static_cast<char>(kernel::AnsiToUpperChar(base[i]));
  for (size_t i = 0; i < ext.size(); ++i) out[8 + i] = static_cast<char>(kernel::AnsiToUpperChar(ext[i]));
  return out;
}

std::optional<std::string> DosTakes(std::string_view name) {
  if (IsDosName(name)) return std::string(name);
  size_t dot = name.find('.');
  if (dot != std::string_view::npos && name.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty()) return std::nullopt;
  std::string taken(base.substr(0, 8));
  if (!ext.empty()) {
    taken.push_back('.');
    taken.append(ext.substr(0, 3));
  }
  if (!IsDosName(taken)) return std::nullopt;
  return taken;
}

std::string DosNameOf(const std::string& dir, const std::string& name) {
  if (IsDosName(name)) return name;
  Table& table = Aliases();
  {
    std::lock_guard<std::mutex> guard(table.mutex);
    auto d = table.dirs.find(dir);
    if (d != table.dirs.end()) {
      auto a = d->second.alias_of.find(name);
      // Kept only while no entry has taken the alias as its own name.
      if (a != d->second.alias_of.end() && !Exists(dir, a->second)) return a->second;
    }
  }
  std::vector<std::string> names = ReadNames(dir);
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  std::lock_guard<std::mutex> guard(table.mutex);
  return Refresh(table, dir, names).alias_of[name];
}

std::vector<std::string> DosNamesOf(const std::string& dir, const std::vector<std::string>& names) {
  Table& table = Aliases();
  std::lock_guard<std::mutex> guard(table.mutex);
  Directory& d = Refresh(table, dir, names);
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& n : names) out.push_back(IsDosName(n) ? n : d.alias_of[n]);
  return out;
}

std::optional<std::string> EntryOfAlias(const std::string& dir, std::string_view alias) {
  if (!IsDosName(alias) || alias.find('~') == std::string_view::npos) return std::nullopt;
  std::string key = UpperAscii(alias);
  Table& table = Aliases();
  {
    std::lock_guard<std::mutex> guard(table.mutex);
    auto d = table.dirs.find(dir);
    if (d != table.dirs.end()) {
      auto e = d->second.entry_of.find(key);
      if (e != d->second.entry_of.end() && Exists(dir, e->second)) return e->second;
    }
  }
  std::vector<std::string> names = ReadNames(dir);
  std::lock_guard<std::mutex> guard(table.mutex);
  Directory& d = Refresh(table, dir, names);
  auto e = d.entry_of.find(key);
  if (e == d.entry_of.end()) return std::nullopt;
  return e->second;
}

}  // namespace win16::dos

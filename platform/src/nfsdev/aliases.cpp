// 8.3 names and aliases of NFS names; see nfs_drive.h.
#include <algorithm>
#include <cstring>
#include <set>

#include "kernel/ansi_case.h"
#include "nfsdev/nfs_drive.h"

namespace win16::nfsdev {
namespace {

// strchr also finds the terminating NUL, but the first test has already ruled out c == 0. Bytes
// from 0x80 up pass. The dot is refused, so callers split a name at its dot first.
bool IsNameChar(unsigned char c) { return c > 0x20 && c != 0x7F && !std::strchr("\"*+,/:;<=>?[\\]|.", c); }

std::string Upper(std::string_view s) { return kernel::AnsiUpperString(std::string(s)); }

// The characters of a part that DOS allows, in upper case, at most limit.
std::string Cleaned(std::string_view part, size_t limit) {
  std::string out;
  for (char c : part) {
    if (out.size() == limit) break;
    if (IsNameChar(static_cast<unsigned char>(c))) out += static_cast<char>(kernel::AnsiToUpperChar(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

bool IsValid83(const std::string& name) {
  // Splitting at the first dot leaves any second dot in ext, where IsNameChar refuses it: "a.b.c"
  // fails. ".rc" fails for its empty base.
  size_t dot = name.find('.');
  std::string_view base = std::string_view(name).substr(0, dot);
  std::string_view ext = dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  for (char c : ext)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> AliasNames(const std::vector<std::string>& raw_names) {
  // Parallel to raw_names; "." and ".." keep an empty string. Valid names are recorded in a first
  // pass, so a generated alias cannot collide with one that comes later in the list.
  std::vector<std::string> out(raw_names.size());
  std::set<std::string> taken;  // upper case
  std::vector<size_t> long_names;
  for (size_t i = 0; i < raw_names.size(); ++i) {
    const std::string& n = raw_names[i];
    if (n == "." || n == "..") continue;
    if (IsValid83(n)) {
      out[i] = n;
      taken.insert(Upper(n));
    } else {
      long_names.push_back(i);
    }
  }
  // Sorting makes the numbers independent of the order in which the names arrive.
  std::sort(long_names.begin(), long_names.end(), [&](size_t a, size_t b) { return raw_names[a] < raw_names[b]; });
  for (size_t i : long_names) {
    const std::string& n = raw_names[i];
    size_t dot = n.rfind('.');
    // A leading dot is no extension: ".profile" gives stem "PROFIL".
    bool has_ext = dot != std::string::npos && dot > 0;
    std::string stem = Cleaned(std::string_view(n).substr(0, has_ext ? dot : n.size()), 6);
    std::string ext = has_ext ? Cleaned(std::string_view(n).substr(dot + 1), 3) : "";
    if (stem.empty()) stem = "_";
    for (unsigned k = 1; k < 1000000; ++k) {
      std::string number = "~" + std::to_string(k);
      // The number eats into the stem to keep eight characters: "Long File.text" gives
      // "LONGFI~1.TEX", and at k = 10 "LONGF~10.TEX".
      std::string alias = stem.substr(0, std::min(stem.size(), 8 - number.size())) + number;
      if (!ext.empty()) alias += "." + ext;
      if (taken.insert(alias).second) {
        out[i] = alias;
        break;
      }
    }
  }
  return out;
}

}  // namespace win16::nfsdev

// DOS names and the aliases of host names that are not DOS names.
//
// A DOS name is an 8.3 name: one to eight characters, optionally a dot and
// one to three more, none of them a blank, a control character or one of
// "*+,/:;<=>?[\]|. DOS sees a host entry whose name is not one (long, with
// blanks or several dots, with characters DOS forbids) under an alias, as
// DOS clients of long-name file servers do: up to four characters of the
// name, '~' and three hexadecimal digits of a hash of the whole name, then
// the first three characters of its last extension ("a_long_host_name.text"
// is A_LO~995.TEX). The alias of an entry stays the same while the entry
// exists, two entries of a directory never share one, and no alias is the
// name of another entry of the directory. The layer keeps the aliases it
// handed out, so a later clash of hashes moves only the newcomer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::dos {

// The eleven characters of an 8.3 name (base and extension padded with
// blanks, letters in upper case), or nothing when the name is not one.
// "." and ".." are kept as they are.
std::optional<std::array<char, 11>> Name83(std::string_view name);
inline bool IsDosName(std::string_view name) { return Name83(name).has_value(); }
// The name as DOS takes it: a name of DOS characters with at most one dot
// whose parts are too long is cut to eight and three characters, as DOS
// cuts it ("temp10000" is TEMP1000); nothing for a name DOS refuses
// (blanks, several dots, characters DOS forbids).
std::optional<std::string> DosTakes(std::string_view name);

// The name under which DOS sees the entry `name` of the host directory
// `dir`: the name itself when it is a DOS name, else its alias.
std::string DosNameOf(const std::string& dir, const std::string& name);
// The same for every entry of the directory at once (its names as readdir
// gave them, "." and ".." left out); the result is in the order given.
std::vector<std::string> DosNamesOf(const std::string& dir, const std::vector<std::string>& names);
// The host entry of `dir` that an alias stands for (any letter case), or
// nothing.
std::optional<std::string> EntryOfAlias(const std::string& dir, std::string_view alias);

}  // namespace win16::dos

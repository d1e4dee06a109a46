// A profile (INI) file as lines: read, queried and changed in memory, then
// written back atomically. Every line the caller does not change (comments,
// blank lines, order, the file's line ends) stays as it was. Sections and
// keys match without regard to case; the first match wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win16::profile {

struct Document {
  std::vector<std::string> lines;  // without their line ends
  std::string eol = "\r\n";        // a new file gets DOS line ends
};

// Reads a host file; a file that does not exist is an empty document.
// False when the file exists but cannot be read.
bool Read(const std::string& host_path, Document* doc);
// Writes to a temporary file beside the target, then renames it over it.
bool WriteAtomically(const std::string& host_path, const Document& doc);

std::optional<std::string> GetValue(const Document& doc, std::string_view section, std::string_view key);
// Section names in order, each once.
std::vector<std::string> SectionNames(const Document& doc);
// Key names of the first matching section in order, each once; nothing when
// the section is missing.
std::optional<std::vector<std::string>> KeyNames(const Document& doc, std::string_view section);
// Key and value pairs of the first matching section (first match per key).
std::vector<std::pair<std::string, std::string>> Entries(const Document& doc, std::string_view section);

void SetValue(Document& doc, std::string_view section, std::string_view key, std::string_view value);
// True when something was removed.
bool DeleteKey(Document& doc, std::string_view section, std::string_view key);
bool DeleteSection(Document& doc, std::string_view section);

}  // namespace win16::profile

/*
 * Turns control-file lines into a job's fields and reads byte counts strictly. ApplyControlLine is
 * called line by line on the same ControlFields, so names gather and a later N or P replaces an
 * earlier one.
 */
#include "control_file.h"

#include <cstring>

void CopyField(char* field, size_t size, std::string_view value) {
  if (size == 0) return;
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  memcpy(field, value.data(), n);
  field[n] = '\0';
}

void ApplyControlLine(std::string_view line, ControlFields& fields) {
  if (line.empty()) return;
  std::string_view rest = line.substr(1);
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  switch (line[0]) {
    case 'N':
      CopyField(fields.szSource, sizeof fields.szSource, rest);
      break;
    case 'P':
      CopyField(fields.szUser, sizeof fields.szUser, rest);
      break;
    default:
      break;
  }
  // The format letters of print lines: each names a data file.
  static constexpr std::string_view kFormats = "cdfgklnoprtvz";
  // The search is case-sensitive: N and P end here, while p goes on as a print line.
  if (kFormats.find(line[0]) == std::string_view::npos) return;
  if (line[0] == 'f' || line[0] == 'p') fields.bRaw = 0;
  if (rest.empty()) return;
  for (const std::string& name : fields.dataFiles)
    if (name == rest) return;
  if (fields.dataFiles.size() < ControlFields::kMaxNames) fields.dataFiles.emplace_back(rest);
}

std::optional<DWORD> ParseCount(std::string_view operand, DWORD max) {
  size_t end = operand.find(' ');
  std::string_view digits = operand.substr(0, end);
  // Ten digits cover any DWORD and at most reach 9,999,999,999, which cannot overflow value before
  // the check against max.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  unsigned long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + unsigned(c - '0');
  }
  if (value > max) return std::nullopt;
  return DWORD(value);
}

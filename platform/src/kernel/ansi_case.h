// Case of the ANSI character set (Windows-1252): the letters a-z, the
// accented Latin-1 letters and the few of 0x80-0x9F that have a case.
// Used by the string calls, profile files and DOS name matching.
#pragma once

#include <string>
#include <string_view>

namespace win16::kernel {

constexpr bool AnsiIsUpper(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
         (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

constexpr bool AnsiIsLower(unsigned char c) {
  return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xB5 ||
         (c >= 0xDF && c != 0xF7);
}

constexpr bool AnsiIsAlpha(unsigned char c) { return AnsiIsUpper(c) || AnsiIsLower(c) || c == 0xAA || c == 0xBA; }

constexpr unsigned char AnsiToUpperChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 0x10);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  if (c == 0xFF) return 0x9F;
  return c;  // ß and µ have no upper-case form in the set
}

constexpr unsigned char AnsiToLowerChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

// Equal without regard to case.
inline bool AnsiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiToUpperChar(static_cast<unsigned char>(a[i])) != AnsiToUpperChar(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

inline std::string AnsiUpperString(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace win16::kernel

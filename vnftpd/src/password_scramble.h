// The scrambled form in which vnftpd.ini keeps passwords: a positional
// shift of each character, reversible and without a key.
#pragma once

#include <string>
#include <string_view>

// Longest line of vnftpd.ini that reads back whole (line end not counted).
constexpr size_t kIniLineLimit = 259;

// Character i of an n-character password becomes code + i - n (mod 256);
// UnscramblePassword adds n - i. The length does not change.
void ScramblePassword(std::string& text);
void UnscramblePassword(std::string& text);

// Whether a password can be kept in vnftpd.ini. Its scrambled form must not
// hold a line end or a zero byte, which would break the file into phantom
// lines, and it must fit one line. Every other password reads back as it
// was written.
enum PasswordCheck {
  PASSWORD_STORABLE = 0,
  PASSWORD_BREAKS_LINE = 1,  // the scrambled form holds CR, LF or NUL
  PASSWORD_TOO_LONG = 2,     // longer than kIniLineLimit
};
PasswordCheck CheckPasswordStorable(std::string_view password);

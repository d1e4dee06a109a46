// The password scrambler: its shift by position, and which passwords the
// file can keep.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "password_scramble.h"

namespace {

// The password whose scrambled form is the given text.
std::string Unscrambled(std::string scrambled) {
  UnscramblePassword(scrambled);
  return scrambled;
}

std::string Codes(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += std::to_string(c) + " ";
  return out;
}

TEST(Scrambler, ShiftsEachCharacterByItsPosition) {
  struct Case {
    std::string plain, scrambled;
  } cases[] = {
      {"abc", std::string{char(94), char(96), char(98)}},
      {"", ""},
      {"A", "@"},
      {"secret", std::string{char('s' - 6), char('e' - 5), char('c' - 4), char('r' - 3), char('e' - 2), char('t' - 1)}},
      {"\x01\x02", std::string{char(0xFF), char(0x01)}},  // below zero wraps round
      {"\xFF", "\xFE"},
  };
  for (const Case& c : cases) {
    std::string text = c.plain;
    ScramblePassword(text);
    EXPECT_EQ(Codes(text), Codes(c.scrambled)) << c.plain;
    UnscramblePassword(text);
    EXPECT_EQ(text, c.plain);
  }
}

TEST(Scrambler, RefusesOnlyWhatWouldBreakTheFile) {
  struct Case {
    std::string password;
    PasswordCheck expected;
  } cases[] = {
      {"abc", PASSWORD_STORABLE},
      {"", PASSWORD_STORABLE},
      {"(" + std::string(29, 'a'), PASSWORD_BREAKS_LINE},  // 40 - 30 = LF
      {"!" + std::string(19, 'a'), PASSWORD_BREAKS_LINE},  // 33 - 20 = CR
      {"(" + std::string(39, 'a'), PASSWORD_BREAKS_LINE},  // 40 - 40 = NUL
      {"$" + std::string(9, 'a'), PASSWORD_STORABLE},      // 36 - 10 = Ctrl-Z, which the file keeps
      {Unscrambled(std::string(259, 'a')), PASSWORD_STORABLE},
      {std::string(260, 'x'), PASSWORD_TOO_LONG},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPasswordStorable(c.password), c.expected) << c.password;

  // Up to 18 characters no printable character can shift onto CR, LF or NUL.
  for (size_t n = 1; n <= 18; ++n) {
    for (size_t i = 0; i < n; ++i) {
      for (int c = 32; c < 256; ++c) {
        if (c == 127) continue;
        std::string password(n, 'a');
        password[i] = char(c);
        ASSERT_EQ(CheckPasswordStorable(password), PASSWORD_STORABLE) << n << " " << i << " " << c;
      }
    }
  }
}

}  // namespace

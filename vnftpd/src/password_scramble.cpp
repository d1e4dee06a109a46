/*
 * Shifts each character by its distance from the end; one loop serves both directions, and the
 * storable check scrambles a copy.
 */
#include "password_scramble.h"

namespace {

void Shift(std::string& text, bool scramble) {
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    // With n = 3, codes 97, 98, 99 become 94, 96, 98.
    int delta = scramble ? i - n : n - i;
    text[size_t(i)] = char((static_cast<unsigned char>(text[size_t(i)]) + delta) & 0xFF);
  }
}

}  // namespace

void ScramblePassword(std::string& text) { Shift(text, true); }

void UnscramblePassword(std::string& text) { Shift(text, false); }

PasswordCheck CheckPasswordStorable(std::string_view password) {
  if (password.size() > kIniLineLimit) return PASSWORD_TOO_LONG;
  std::string scrambled(password);
  ScramblePassword(scrambled);
  for (char c : scrambled) {
    // A leading space in 19 characters gives 32 - 19 = 13, a CR.
    if (c == '\r' || c == '\n' || c == '\0') return PASSWORD_BREAKS_LINE;
  }
  return PASSWORD_STORABLE;
}

// The password scrambler. Its low seven bits of a character are combined by
// exclusive-or with the key, whose bit 5 is set; a result below 20h gets
// bit 5 back. That alone pairs the printable characters and DEL among
// themselves, but it would pair some character with ',' and another with
// DEL: those two pairs are crossed, so that ',' pairs with DEL (which no
// typed password holds) and the other two with each other. Bit 7 stays as
// it is, so that the upper half of the code page round-trips too.
#include "password_scrambler.h"

namespace {

constexpr BYTE kSeparator = ',';
constexpr BYTE kDelete = 0x7F;

static_assert((kScrambleKey & 0x60) == 0x20 && (kScrambleKey & 0x1F) != 0,
              "the key keeps the printable characters among themselves and moves ','");

BYTE Plain(BYTE c) {
  BYTE r = BYTE((c & 0x7F) ^ kScrambleKey);
  return r < 0x20 ? BYTE(r | 0x20) : r;
}

BYTE Scrambled(BYTE c) {
  BYTE low = BYTE(c & 0x7F);
  if (low < 0x20) return c;  // controls stay
  BYTE r;
  if (low == kSeparator) r = kDelete;
  else if (low == kDelete) r = kSeparator;
  else if (Plain(low) == kSeparator) r = Plain(kDelete);
  else if (Plain(low) == kDelete) r = Plain(kSeparator);
  else r = Plain(low);
  return BYTE((c & 0x80) | r);
}

}  // namespace

void ScramblePassword(LPSTR text) {
  if (!text) return;
  for (char* p = text; *p; ++p) *p = char(Scrambled(static_cast<BYTE>(*p)));
}

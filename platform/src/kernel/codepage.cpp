// ANSI (Windows-1252) to OEM (code page 437) and back. Characters 0x00-0x7F
// are the same in both sets and stay as they are. An upper character with
// the same glyph in the other set maps to it; one without maps to a close
// look-alike (an accented letter to its plain letter, a box-drawing line to
// '-', '|' or '+') or, failing that, to '_'.
#include <array>
#include <cstdint>

#include "win/kernel.h"

namespace {

// Unicode of code page 437, 0x80-0xFF.
constexpr std::array<char16_t, 128> kOemUnicode = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode of Windows-1252, 0x80-0x9F (0 = no character); 0xA0-0xFF are Latin-1.
constexpr std::array<char16_t, 32> kAnsiLowUnicode = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

static_assert(kOemUnicode[127] == 0x00A0 && kAnsiLowUnicode[31] == 0x0178, "tables complete");

constexpr char16_t AnsiUnicode(unsigned c) { return c < 0xA0 ? kAnsiLowUnicode[c - 0x80] : char16_t(c); }

// Look-alikes for ANSI characters that code page 437 lacks, as pairs of
// ANSI character and OEM character.
constexpr unsigned char kAnsiFallback[][2] = {
    {0x80, 'E'},  {0x82, ','},  {0x84, '"'},  {0x85, '.'},  {0x86, '+'},  {0x87, '+'},  {0x88, '^'},
    {0x89, '%'},  {0x8A, 'S'},  {0x8B, '<'},  {0x8C, 'O'},  {0x8E, 'Z'},  {0x91, '\''}, {0x92, '\''},
    {0x93, '"'},  {0x94, '"'},  {0x95, 'o'}, {0x96, '-'},  {0x97, '-'},  {0x98, '~'},  {0x99, 'T'},
    {0x9A, 's'},  {0x9B, '>'},  {0x9C, 'o'},  {0x9E, 'z'},  {0x9F, 'Y'},  {0xA4, 0x0F}, {0xA6, '|'},
    {0xA7, 0x15}, {0xA8, '"'},  {0xA9, 'c'},  {0xAD, '-'},  {0xAE, 'R'},  {0xAF, '-'},  {0xB3, '3'},
    {0xB4, '\''}, {0xB6, 0x14}, {0xB8, ','},  {0xB9, '1'},  {0xBE, '_'},  {0xC0, 'A'},  {0xC1, 'A'},
    {0xC2, 'A'},  {0xC3, 'A'},  {0xC8, 'E'},  {0xCA, 'E'},  {0xCB, 'E'},  {0xCC, 'I'},  {0xCD, 'I'},
    {0xCE, 'I'},  {0xCF, 'I'},  {0xD0, 'D'},  {0xD2, 'O'},  {0xD3, 'O'},  {0xD4, 'O'},  {0xD5, 'O'},
    {0xD7, 'x'},  {0xD8, 'O'},  {0xD9, 'U'},  {0xDA, 'U'},  {0xDB, 'U'},  {0xDD, 'Y'},  {0xE3, 'a'},
    {0xF0, 'd'},  {0xF5, 'o'},  {0xF8, 'o'},  {0xFD, 'y'},
};

// Look-alikes for OEM characters that Windows-1252 lacks.
constexpr unsigned char kOemFallback[][2] = {
    {0x9E, 'P'}, {0xA9, '-'}, {0xB3, '|'}, {0xB4, '+'}, {0xB5, '+'}, {0xB6, '+'}, {0xB7, '+'},
    {0xB8, '+'}, {0xB9, '+'}, {0xBA, '|'}, {0xBB, '+'}, {0xBC, '+'}, {0xBD, '+'}, {0xBE, '+'},
    {0xBF, '+'}, {0xC0, '+'}, {0xC1, '+'}, {0xC2, '+'}, {0xC3, '+'}, {0xC4, '-'}, {0xC5, '+'},
    {0xC6, '+'}, {0xC7, '+'}, {0xC8, '+'}, {0xC9, '+'}, {0xCA, '+'}, {0xCB, '+'}, {0xCC, '+'},
    {0xCD, '='}, {0xCE, '+'}, {0xCF, '+'}, {0xD0, '+'}, {0xD1, '+'}, {0xD2, '+'}, {0xD3, '+'},
    {0xD4, '+'}, {0xD5, '+'}, {0xD6, '+'}, {0xD7, '+'}, {0xD8, '+'}, {0xD9, '+'}, {0xDA, '+'},
    {0xE0, 'a'}, {0xE2, 'G'}, {0xE3, 'p'}, {0xE4, 'S'}, {0xE5, 's'}, {0xE7, 't'}, {0xE8, 'F'},
    {0xE9, 'T'}, {0xEA, 'O'}, {0xEB, 'd'}, {0xEC, '8'}, {0xED, 'f'}, {0xEE, 'e'}, {0xEF, 'n'},
    {0xF0, '='}, {0xF2, '>'}, {0xF3, '<'}, {0xF4, '('}, {0xF5, ')'}, {0xF7, '~'}, {0xF9, 0xB7},
    {0xFB, 'v'}, {0xFC, 'n'},
};

struct Tables {
  std::array<unsigned char, 256> ansi_to_oem{};
  std::array<unsigned char, 256> oem_to_ansi{};
};

constexpr Tables BuildTables() {
  Tables t;
  for (unsigned c = 0; c < 0x80; ++c) t.ansi_to_oem[c] = t.oem_to_ansi[c] = static_cast<unsigned char>(c);
  for (unsigned c = 0x80; c < 0x100; ++c) {
    t.ansi_to_oem[c] = '_';
    t.oem_to_ansi[c] = '_';
  }
  for (unsigned a = 0x80; a < 0x100; ++a) {
    char16_t u = AnsiUnicode(a);
    if (u == 0) continue;
    for (unsigned o = 0x80; o < 0x100; ++o) {
      if (kOemUnicode[o - 0x80] == u) {
        t.ansi_to_oem[a] = static_cast<unsigned char>(o);
        t.oem_to_ansi[o] = static_cast<unsigned char>(a);
      }
    }
  }
  for (const auto& f : kAnsiFallback) t.ansi_to_oem[f[0]] = f[1];
  for (const auto& f : kOemFallback) t.oem_to_ansi[f[0]] = f[1];
  // The shades and blocks have no look-alike and stay '_'.
  return t;
}

constexpr Tables kTables = BuildTables();

void Convert(const std::array<unsigned char, 256>& table, LPCSTR src, LPSTR dest, size_t len) {
  for (size_t i = 0; i < len; ++i) dest[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
}

size_t Length(LPCSTR s) {
  size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

}  // namespace

// The NUL-terminated forms convert the terminator too; source and
// destination may be the same buffer.
void AnsiToOem(LPCSTR src, LPSTR dest) {
  if (!src || !dest) return;
  Convert(kTables.ansi_to_oem, src, dest, Length(src) + 1);
}

void OemToAnsi(LPCSTR src, LPSTR dest) {
  if (!src || !dest) return;
  Convert(kTables.oem_to_ansi, src, dest, Length(src) + 1);
}

// A length of 0 converts nothing (Windows 3.1 read it as 64K).
void AnsiToOemBuff(LPCSTR src, LPSTR dest, UINT len) {
  if (!src || !dest) return;
  Convert(kTables.ansi_to_oem, src, dest, len);
}

void OemToAnsiBuff(LPCSTR src, LPSTR dest, UINT len) {
  if (!src || !dest) return;
  Convert(kTables.oem_to_ansi, src, dest, len);
}

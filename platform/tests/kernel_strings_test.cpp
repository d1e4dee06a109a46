// wsprintf's formats, the lstr calls, ANSI case and the ANSI/OEM code pages.
#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "windows.h"

namespace {

// Checks text formatting, string calls, case mapping and code page conversion against fixed
// expected results, with no session involved. Format runs wsprintf on a local buffer and returns a
// copy, which FormatCase pairs with the expected text so that one loop can compare them. The
// remaining tests work on small local arrays, often changed in place, so each check sees what the
// calls before it left.
struct FormatCase {
  std::string expected;
  std::string got;
};

// The buffer exceeds the 1024 bytes wsprintf may write. Arguments go on to a variadic call, so
// their types have to match the format; the returned count is checked for each format here.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[1100];
  int n = wsprintf(buffer, format, args...);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer))) << format;
  return buffer;
}

TEST(KernelWsprintf, FormatsAsWindows) {
  // Both values need 32 bits, so they show that the l formats take the whole number; 4000000000 is
  // EE6B2800 in hex.
  const LONG big = -2000000000;
  const DWORD huge = 4000000000u;
  // The h formats keep only the low 16 bits, so 0xFFFF prints as -1 when signed and -1 as 65535
  // when unsigned. An unknown format such as %q comes out as it stands.
  const FormatCase cases[] = {
      {"42", Format("%d", 42)},
      {"-42", Format("%i", -42)},
      {"65535", Format("%u", 65535)},
      {"ff FF", Format("%x %X", 255, 255)},
      {"0x1f", Format("%#x", 31)},
      {"-2000000000", Format("%ld", big)},
      {"4000000000", Format("%lu", huge)},
      {"ee6b2800 EE6B2800", Format("%lx %lX", huge, huge)},
      {"-1", Format("%hd", 0xFFFF)},
      {"65535", Format("%hu", -1)},
      {"[   7]", Format("[%4d]", 7)},
      {"[7   ]", Format("[%-4d]", 7)},
      {"[0007]", Format("[%04d]", 7)},
      {"[-007]", Format("[%04d]", -7)},
      {"[007]", Format("[%.3d]", 7)},
      {"[  ab]", Format("[%4s]", "ab")},
      {"[ab  ]", Format("[%-4s]", "ab")},
      {"[abc]", Format("[%.3s]", "abcdef")},
      {"[x]", Format("[%c]", 'x')},
      {"100%", Format("%d%%", 100)},
      {"(null)", Format("%s", static_cast<const char*>(nullptr))},
      {"Error at: connect,  Code: 10061", Format("Error at: %s,  Code: %d", "connect", 10061)},
      {"LPT2:", Format("LPT%d:", 2)},
      {"%q", Format("%q")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(KernelWsprintf, OutputStopsAt1024Bytes) {
  std::string long_text(3000, 'a');
  char buffer[3100];
  std::memset(buffer, 'Z', sizeof buffer);
  int n = wsprintf(buffer, "%s%s", long_text.c_str(), "tail");
  // The limit of 1024 bytes includes the NUL, so 1023 characters remain and "tail" is never
  // reached.
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], 'Z') << "nothing written past the limit";
}

TEST(KernelStrings, CopyCompareAndLength) {
  char buffer[16];
  EXPECT_EQ(lstrcpy(buffer, "hello"), buffer);
  EXPECT_STREQ(lstrcat(buffer, " you"), "hello you");
  EXPECT_EQ(lstrlen(buffer), 9);
  EXPECT_EQ(lstrlen(nullptr), 0);
  std::memset(buffer, 'Z', sizeof buffer);
  // The size of 4 includes the NUL, so three characters are copied and the byte at index 4 stays
  // as it was.
  lstrcpyn(buffer, "abcdefgh", 4);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'Z');

  EXPECT_EQ(lstrcmpi("Vantrel.INI", "VANTREL.ini"), 0);
  EXPECT_EQ(lstrcmpi("\xC9T\xC9", "\xE9t\xE9"), 0) << "accented letters fold";
  EXPECT_LT(lstrcmpi("abc", "ABD"), 0);
  EXPECT_GT(lstrcmpi("b", "A"), 0);
  // By byte value 'B' (0x42) would come before 'a' (0x61), so this fails if the comparison falls
  // back to plain codes.
  EXPECT_LT(lstrcmp("apple", "Banana"), 0) << "dictionary order";
  EXPECT_LT(lstrcmp("abc", "Abc"), 0) << "lower case first among equals";
  EXPECT_NE(lstrcmp("abc", "ABC"), 0);
  EXPECT_EQ(lstrcmp("same", "same"), 0);
}

TEST(KernelStrings, AnsiCaseAndCharacterClasses) {
  char text[] = "caf\xE9 ma\xDF \xFF";
  AnsiUpper(text);
  // Accented letters move by 0x20, as 0xE9 to 0xC9, but 0xFF maps to 0x9F, and 0xDF has no capital
  // and stays.
  EXPECT_STREQ(text, "CAF\xC9 MA\xDF \x9F");
  AnsiLower(text);
  EXPECT_STREQ(text, "caf\xE9 ma\xDF \xFF");
  // A pointer with a zero high word is one character.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t('q')))), uintptr_t('Q'));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t(0xC0)))), uintptr_t(0xE0));
  char part[] = "abcdef";
  // The count decides how far the change goes, not the NUL, and it is returned; 0 changes nothing.
  EXPECT_EQ(AnsiUpperBuff(part, 3), 3u);
  EXPECT_STREQ(part, "ABCdef");
  EXPECT_EQ(AnsiUpperBuff(part, 0), 0u);
  EXPECT_STREQ(part, "ABCdef");
  EXPECT_EQ(AnsiNext(part), part + 1);
  // At the terminating NUL AnsiNext stays where it is, and AnsiPrev stays at the start of the
  // string, so neither leaves the text.
  EXPECT_EQ(AnsiNext(part + 6), part + 6);
  EXPECT_EQ(AnsiPrev(part, part), part);
  EXPECT_EQ(AnsiPrev(part, part + 2), part + 1);

  EXPECT_TRUE(IsCharAlpha('\xE9'));
  EXPECT_FALSE(IsCharAlpha('\xD7')) << "the multiplication sign";
  EXPECT_FALSE(IsCharAlpha('5'));
  EXPECT_TRUE(IsCharAlphaNumeric('5'));
  EXPECT_TRUE(IsCharUpper('\xC4'));
  // 0xDF counts as lower case although it has no capital form.
  EXPECT_TRUE(IsCharLower('\xDF'));
  EXPECT_FALSE(IsCharUpper('a'));
}

TEST(KernelCodePage, AnsiAndOemConvert) {
  // ASCII goes both ways unchanged.
  char ascii[128], oem[128], back[128];
  // Codes 1 to 127 fill indexes 0 to 126. Code 0 is left out because it would end the string.
  for (int i = 1; i < 128; ++i) ascii[i - 1] = static_cast<char>(i);
  ascii[127] = '\0';
  AnsiToOem(ascii, oem);
  OemToAnsi(oem, back);
  EXPECT_STREQ(oem, ascii);
  EXPECT_STREQ(back, ascii);

  // Letters both sets have keep their glyph.
  const struct {
    unsigned char ansi, oem;
  } same[] = {{0xE9, 0x82}, {0xC4, 0x8E}, {0xFC, 0x81}, {0xDF, 0xE1}, {0xA3, 0x9C}, {0xF1, 0xA4}, {0xB0, 0xF8}, {0xA0, 0xFF}};
  for (const auto& s : same) {
    // The calls work on NUL-terminated strings, so each character is wrapped in one of its own.
    char a[2] = {static_cast<char>(s.ansi), 0}, o[2];
    AnsiToOem(a, o);
    // Plain char may be signed, so 0x82 could compare as -126 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(o[0]), s.oem) << int(s.ansi);
    OemToAnsi(o, a);
    EXPECT_EQ(static_cast<unsigned char>(a[0]), s.ansi) << int(s.oem);
  }
  // What the other set lacks becomes a look-alike.
  char text[] = "\xC0\xD5\xE3";  // À Õ ã
  // The count of 3 leaves the NUL alone, and source and target may be the same buffer because each
  // character becomes exactly one.
  AnsiToOemBuff(text, text, 3);
  EXPECT_STREQ(text, "AOa");
  char box[] = "\xC9\xCD\xBB\xBA\xB3\xC4\xB0";
  OemToAnsi(box, box);
  EXPECT_STREQ(box, "+=+||-_");

  // Every ANSI character that has an OEM twin comes back unchanged.
  for (int c = 0x80; c < 0x100; ++c) {
    char a[2] = {static_cast<char>(c), 0}, o[2], r[2];
    AnsiToOem(a, o);
    OemToAnsi(o, r);
    // A result below 0x80 is a look-alike, such as 'A' for 0xC0, and cannot lead back; only a
    // result in the upper half has to return to the same character.
    if (static_cast<unsigned char>(o[0]) >= 0x80) {
      EXPECT_EQ(static_cast<unsigned char>(r[0]), c) << c;
    }
  }
}

}  // namespace

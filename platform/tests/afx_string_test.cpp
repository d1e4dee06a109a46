// CString as the programs use it: construction, extraction, searching,
// case and trimming with the ANSI character set, comparison, the raw buffer
// and strings loaded by id.
#include <functional>
#include <string>

#include "afx/afxwin.h"
#include "gtest/gtest.h"
#include "win16test/testing.h"

namespace {

// Two table-driven tests come first, then tests that take a string through a sequence of calls. S
// copies a CString by its reported length rather than up to the first null, so a wrong GetLength
// fails a comparison even when the characters look right. The buffer test depends on its order,
// since each step starts from the text the previous release left. Only the loading test opens a
// session.
std::string S(const CString& s) { return std::string(static_cast<LPCSTR>(s), s.GetLength()); }

struct Case {
  const char* name;
  // Held as a function so that the string is built inside the loop, one row at a time, and not
  // while the table is being filled.
  std::function<CString()> make;
  std::string expected;
};

TEST(AfxString, BuildsAndCutsAsTheProgramsExpect) {
  // Out-of-range arguments are clamped, not rejected: Mid(-2, 2) starts at 0 and still takes two
  // characters, giving "ab", and SetAt(7, 'Y') on three characters changes nothing. In the ANSI
  // set most accented letters lie 0x20 from their capitals (0xE9 to 0xC9), but 0xFF goes to 0x9F,
  // so plain subtraction would fail that row.
  const Case cases[] = {
      {"null pointer", [] { return CString(static_cast<LPCSTR>(nullptr)); }, ""},
      {"repeat", [] { return CString('-', 3); }, "---"},
      {"counted", [] { return CString("abcdef", 3); }, "abc"},
      {"plus", [] { return CString("ab") + "cd" + 'e' + CString("f"); }, "abcdef"},
      {"plus pointer first", [] { return "x" + CString("y"); }, "xy"},
      {"plus equals", [] { CString s("a"); s += "b"; s += 'c'; s += CString("d"); return s; }, "abcd"},
      {"mid", [] { return CString("hello world").Mid(6); }, "world"},
      {"mid count", [] { return CString("hello world").Mid(2, 3); }, "llo"},
      {"mid past end", [] { return CString("abc").Mid(5, 2); }, ""},
      {"mid count too long", [] { return CString("abc").Mid(1, 50); }, "bc"},
      {"mid negative", [] { return CString("abc").Mid(-2, 2); }, "ab"},
      {"left", [] { return CString("abc").Left(2); }, "ab"},
      {"left too long", [] { return CString("abc").Left(9); }, "abc"},
      {"left negative", [] { return CString("abc").Left(-1); }, ""},
      {"right", [] { return CString("abc").Right(2); }, "bc"},
      {"right too long", [] { return CString("abc").Right(7); }, "abc"},
      {"upper with accents", [] { CString s("r\xe9sum\xe9 \xff"); s.MakeUpper(); return s; }, "R\xc9SUM\xc9 \x9f"},
      {"lower with accents", [] { CString s("\xc0VIS"); s.MakeLower(); return s; }, "\xe0vis"},
      {"trim left", [] { CString s(" \t\r\nx y "); s.TrimLeft(); return s; }, "x y "},
      {"trim right", [] { CString s(" x y \r\n\t"); s.TrimRight(); return s; }, " x y"},
      {"trim all blank", [] { CString s("   "); s.TrimRight(); return s; }, ""},
      {"set at", [] { CString s("abc"); s.SetAt(1, 'X'); s.SetAt(7, 'Y'); return s; }, "aXc"},
      {"empty", [] { CString s("abc"); s.Empty(); return s; }, ""},
      {"ansi to oem", [] { CString s("\xe9"); s.AnsiToOem(); return s; }, "\x82"},
      {"oem to ansi", [] { CString s("\x82"); s.OemToAnsi(); return s; }, "\xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(S(c.make()), c.expected) << c.name;
}

TEST(AfxString, FindsFromEitherEnd) {
  struct FindCase {
    const char* name;
    int found;
    int expected;
  };
  // Positions count from zero: the dots stand at 4 and 8 and "ext" begins at 5, so Find and
  // ReverseFind must give different answers for the same character.
  CString s("name.ext.bak");
  const FindCase cases[] = {
      {"char", s.Find('.'), 4},
      {"absent char", s.Find('/'), -1},
      {"substring", s.Find("ext"), 5},
      {"absent substring", s.Find("zip"), -1},
      {"null substring", s.Find(static_cast<LPCSTR>(nullptr)), -1},
      {"reverse", s.ReverseFind('.'), 8},
      {"reverse absent", s.ReverseFind('\\'), -1},
      {"one of", s.FindOneOf(" \r\n."), 4},
      {"one of none", s.FindOneOf(" \r\n"), -1},
      {"one of empty set", s.FindOneOf(""), -1},
  };
  for (const FindCase& c : cases) EXPECT_EQ(c.found, c.expected) << c.name;
}

TEST(AfxString, AccessOutsideTheStringIsHarmless) {
  CString s("ab");
  EXPECT_EQ(s.GetLength(), 2);
  EXPECT_FALSE(s.IsEmpty());
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[1], 'b');
  EXPECT_EQ(s.GetAt(2), '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_STREQ(static_cast<LPCSTR>(CString()), "");
}

TEST(AfxString, ComparesBytesOrWithoutCaseAsAnsi) {
  CString s("Apple");
  EXPECT_TRUE(s == "Apple");
  EXPECT_TRUE("Apple" == s);
  EXPECT_TRUE(s != "apple") << "case counts";
  EXPECT_TRUE(s == CString("Apple"));
  // 'A' is 65 and 'a' is 97, so the first byte already decides.
  EXPECT_LT(s.Compare("apple"), 0) << "byte order: upper case first";
  EXPECT_GT(s.Compare("Appl"), 0);
  EXPECT_EQ(s.Compare("Apple"), 0);
  EXPECT_EQ(s.CompareNoCase("aPPLE"), 0);
  EXPECT_EQ(CString("\xc9t\xc9").CompareNoCase("\xe9t\xe9"), 0) << "accented letters of the ANSI set";
  // With case folded, the third letters decide, c before d; by bytes the result would be the
  // reverse, as 'a' sorts after 'A'.
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_TRUE(CString("b") > "a");
  EXPECT_TRUE("a" <= CString("a"));
  EXPECT_TRUE(CString("b") >= "b");
}

TEST(AfxString, BufferIsWrittenInPlaceAndEndsWhereTold) {
  CString s("abc");
  // Asks for room for at least 10 characters, so the five of "hello" and their null fit. The
  // length is not updated by writing through the pointer; ReleaseBuffer does that.
  LPSTR p = s.GetBuffer(10);
  lstrcpy(p, "hello");
  // Without an argument the new length is found by looking for the null that lstrcpy wrote.
  s.ReleaseBuffer();
  EXPECT_EQ(S(s), "hello");

  p = s.GetBuffer(0);  // never shorter than the string
  EXPECT_STREQ(p, "hello");
  s.ReleaseBuffer(2);
  EXPECT_EQ(S(s), "he");

  p = s.GetBufferSetLength(4);
  p[0] = 'w';
  p[1] = 'x';
  p[2] = 'y';
  p[3] = 'z';
  // No null was written after the four characters, so the length is passed explicitly instead of
  // being searched for.
  s.ReleaseBuffer(4);
  EXPECT_EQ(S(s), "wxyz");

  s.GetBuffer(3);
  s.ReleaseBuffer(100);  // a length past the buffer stops at the buffer
  EXPECT_EQ(S(s), "wxyz");
}

TEST(AfxString, LoadsFrameworkStringsByTheirBuiltInText) {
  win16test::Session session;
  CString s;
  EXPECT_TRUE(s.LoadString(AFX_IDS_UNTITLED));
  EXPECT_EQ(S(s), "Untitled");
  EXPECT_TRUE(s.LoadString(AFX_IDP_ASK_TO_SAVE));
  EXPECT_EQ(S(s), "Save Changes to %1?");
  // The string still holds the previous text here, so the emptiness checked next shows that a
  // failed load clears it.
  EXPECT_FALSE(s.LoadString(12345)) << "no module string and no built-in text";
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace

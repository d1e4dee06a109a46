// Profile files as programs use them: reads with defaults, key and section
// lists cut to the buffer, writes that keep every other line, deletions,
// and a replacement that never leaves a temporary file behind.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

// Checks the profile calls against real files in the session's directories. ReadHost and WriteHost
// go straight to the host file in binary mode, so line ends are compared byte for byte, while Get
// goes through the API under test. Before each test the fixture writes the same TEST.INI, and a
// write made in a test is visible to the later steps of that test.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteHost(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Also checks that the returned count equals the string's length, so it suits single values and
// not the key and section lists, which hold NULs inside. The default "none" tells a missing key
// from an empty one.
std::string Get(const char* section, const char* key, const char* file, const char* def = "none") {
  char buffer[256];
  int n = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

class Profile : public ::testing::Test {
 protected:
  // The text holds its traps on purpose: Name occurs twice in [Alpha] and again in a second
  // [ALPHA], one quote is left open, and values carry trailing blanks.
  void SetUp() override {
    ini_ = session_.HostPath("WINDOWS/TEST.INI");
    WriteHost(ini_,
              "; settings of the test\r\n"
              "[Alpha]\r\n"
              "Name = Some Value  \r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Single='x'\r\n"
              "Half=\"open\r\n"
              "; a comment inside\r\n"
              "Number=12abc\r\n"
              "Negative=-3\r\n"
              "Word=abc\r\n"
              "name=second\r\n"
              "\r\n"
              "[beta]\r\n"
              "k=1\r\n"
              "[ALPHA]\r\n"
              "Name=third\r\n");
  }
  win16test::Session session_;
  std::string ini_;
};

TEST_F(Profile, ReadsWithoutRegardToCaseFirstMatchWins) {
  // The blanks around the equals sign and after the value are dropped, and the later "second" and
  // "third" lose to the first match.
  EXPECT_EQ(Get("alpha", "NAME", "test.ini"), "Some Value");
  // A matching pair of quotes is removed and the blanks inside it stay; the lone quote of Half
  // below is kept as text.
  EXPECT_EQ(Get("Alpha", "Quoted", "TEST.INI"), "  spaced  ");
  EXPECT_EQ(Get("Alpha", "Single", "TEST.INI"), "x");
  EXPECT_EQ(Get("Alpha", "Half", "TEST.INI"), "\"open");
  EXPECT_EQ(Get("Alpha", "missing", "TEST.INI"), "none");
  EXPECT_EQ(Get("Gamma", "Name", "TEST.INI"), "none");
  EXPECT_EQ(Get("BETA", "K", "C:\\WINDOWS\\test.ini"), "1") << "a full DOS path";
  EXPECT_EQ(Get("Alpha", "Name", "NOFILE.INI", "fallback"), "fallback");
  EXPECT_FALSE(std::filesystem::exists(session_.HostPath("WINDOWS/NOFILE.INI"))) << "a read creates nothing";

  char small[5];
  // Five bytes hold four characters and the NUL, and the count leaves the NUL out.
  EXPECT_EQ(GetPrivateProfileString("Alpha", "Name", "", small, sizeof small, "TEST.INI"), 4);
  EXPECT_STREQ(small, "Some");
}

TEST_F(Profile, IntegersAsWindowsReadsThem) {
  // Reading stops at the first character that is not a digit, so "12abc" gives 12; "abc" has no
  // leading digit and gives the default.
  EXPECT_EQ(GetPrivateProfileInt("Alpha", "Number", 7, "TEST.INI"), 12u);
  EXPECT_EQ(GetPrivateProfileInt("Alpha", "Word", 7, "TEST.INI"), 7u);
  EXPECT_EQ(GetPrivateProfileInt("Alpha", "Missing", 90, "TEST.INI"), 90u);
  // -3 wraps in 16 bits to 65536 - 3 = 65533.
  EXPECT_EQ(GetPrivateProfileInt("Alpha", "Negative", 7, "TEST.INI"), 65533u) << "a 16-bit UINT";
  EXPECT_EQ(GetPrivateProfileInt("Alpha", "Missing", 90, "NOFILE.INI"), 90u);
}

TEST_F(Profile, ListsKeysAndSectionsCutToTheBuffer) {
  char buffer[256];
  int n = GetPrivateProfileString("ALPHA", nullptr, "", buffer, sizeof buffer, "TEST.INI");
  const char kKeys[] = "Name\0Quoted\0Single\0Half\0Number\0Negative\0Word\0";
  // The literal adds a NUL of its own, so one byte is taken off; what remains is 45 bytes with
  // each key's terminator counted. The repeated "name" is listed once.
  std::string expected(kKeys, sizeof kKeys - 1);
  ASSERT_EQ(n, static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(buffer, n), expected);
  EXPECT_EQ(buffer[n], '\0');

  // Cut: size - 2 bytes of the list, then two NULs.
  char cut[10];
  std::memset(cut, 'X', sizeof cut);
  n = GetPrivateProfileString("Alpha", nullptr, "", cut, sizeof cut, "TEST.INI");
  EXPECT_EQ(n, 8);
  // The list is cut in mid-name: "Name", its NUL and "Quo" make 8 bytes, and the two closing NULs
  // fill the 10.
  EXPECT_EQ(std::string(cut, 10), std::string("Name\0Quo\0\0", 10));

  n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "TEST.INI");
  // [ALPHA] folds into the first spelling, so the list is 6 + 5 = 11 bytes with the terminators.
  EXPECT_EQ(std::string(buffer, n), std::string("Alpha\0beta\0", 11)) << "each section once";

  // The default "x" is not used when a list is asked for; a missing section gives an empty list
  // closed by two NULs.
  n = GetPrivateProfileString("Gamma", nullptr, "x", buffer, sizeof buffer, "TEST.INI");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\0');
}

TEST_F(Profile, WritesKeepCommentsOrderAndLineEnds) {
  // Only the first match changes. The line keeps the file's spelling of the key, and the blanks
  // around the equals sign go.
  EXPECT_TRUE(WritePrivateProfileString("alpha", "NAME", "changed", "TEST.INI"));
  // A new key goes to the end of its section, before the next header, while a new section goes to
  // the end of the file after a blank line.
  EXPECT_TRUE(WritePrivateProfileString("Beta", "new", "added", "TEST.INI"));
  EXPECT_TRUE(WritePrivateProfileString("Delta", "d", "1", "TEST.INI"));
  EXPECT_TRUE(WritePrivateProfileString("Alpha", "Word", nullptr, "TEST.INI"));
  // Deleting a key that is not there counts as success and changes nothing.
  EXPECT_TRUE(WritePrivateProfileString("Alpha", "NoSuchKey", nullptr, "TEST.INI"));
  EXPECT_EQ(ReadHost(ini_),
            "; settings of the test\r\n"
            "[Alpha]\r\n"
            "Name=changed\r\n"
            "Quoted=\"  spaced  \"\r\n"
            "Single='x'\r\n"
            "Half=\"open\r\n"
            "; a comment inside\r\n"
            "Number=12abc\r\n"
            "Negative=-3\r\n"
            "name=second\r\n"
            "\r\n"
            "[beta]\r\n"
            "k=1\r\n"
            "new=added\r\n"
            "[ALPHA]\r\n"
            "Name=third\r\n"
            "\r\n"
            "[Delta]\r\n"
            "d=1\r\n");
  EXPECT_EQ(Get("Alpha", "Word", "TEST.INI"), "none");

  // A NULL key removes the section, every copy of it.
  EXPECT_TRUE(WritePrivateProfileString("ALPHA", nullptr, nullptr, "TEST.INI"));
  // Comments and blank lines inside a section go with it, which is why the blank lines before
  // [beta] and [Delta] are gone too.
  EXPECT_EQ(ReadHost(ini_),
            "; settings of the test\r\n"
            "[beta]\r\n"
            "k=1\r\n"
            "new=added\r\n"
            "[Delta]\r\n"
            "d=1\r\n");

  // Nothing but the profile remains in the directory: no temporary file.
  for (const auto& e : std::filesystem::directory_iterator(session_.HostPath("WINDOWS")))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Profile, CreatesFileAndRefusesWhatWouldBreakIt) {
  EXPECT_TRUE(WritePrivateProfileString("New", "Key", "v", "C:\\VANTREL\\fresh.ini"));
  EXPECT_EQ(ReadHost(session_.HostPath("VANTREL/fresh.ini")), "[New]\r\nKey=v\r\n");
  EXPECT_EQ(Get("new", "key", "c:\\vantrel\\FRESH.INI"), "v");

  // A line break in the value, an equals sign in the key or a closing bracket in the section name
  // would make the file read back differently, so each is refused.
  EXPECT_FALSE(WritePrivateProfileString("New", "Key", "two\r\nlines", "TEST.INI"));
  EXPECT_FALSE(WritePrivateProfileString("New", "a=b", "v", "TEST.INI"));
  EXPECT_FALSE(WritePrivateProfileString("Ne]w", "k", "v", "TEST.INI"));
  // A file is created only in a directory that exists, and a path that climbs above the root is
  // refused.
  EXPECT_FALSE(WritePrivateProfileString("New", "k", "v", "C:\\NODIR\\X.INI"));
  EXPECT_FALSE(WritePrivateProfileString("New", "k", "v", "C:\\..\\X.INI"));

  // A file with LF line ends keeps them.
  WriteHost(session_.HostPath("WINDOWS/UNIX.INI"), "[s]\nk=1\n");
  EXPECT_TRUE(WritePrivateProfileString("s", "j", "2", "UNIX.INI"));
  EXPECT_EQ(ReadHost(session_.HostPath("WINDOWS/UNIX.INI")), "[s]\nk=1\nj=2\n");
}

TEST_F(Profile, WinIniCalls) {
  EXPECT_TRUE(WriteProfileString("TestSection", "Port", "LPT2:"));
  char buffer[64];
  EXPECT_EQ(GetProfileString("testsection", "port", "", buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "LPT2:");
  // The default is 5, so a result of 1 shows the value was read from the session's WIN.INI.
  EXPECT_EQ(GetProfileInt("windows", "NetWarn", 5), 1u);
  EXPECT_NE(ReadHost(session_.HostPath("WINDOWS/WIN.INI")).find("[TestSection]\r\nPort=LPT2:\r\n"), std::string::npos);
}

}  // namespace

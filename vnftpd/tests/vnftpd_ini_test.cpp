// vnftpd.ini: what the program writes reads back, a file written by hand
// in the same form is read, and a failed save leaves the old file whole.
#include <algorithm>
#include <random>

#include "accounts_fixture.h"
#include "password_scramble.h"
#include "win/dosrt.h"

namespace {

// The load and save tests share these bytes, so an edit changes both their input and their
// expected output. A record is read by position: name, scrambled password, home, two flags (the
// first is single login), read right, write right. The password abc is stored as a-3, b-2, c-1,
// which gives ^`b. The guest's empty password keeps its blank line; without it each later line
// would be taken for the field before it.
const char kHandWritten[] =
    "[Minimize]\r\n"
    "1\r\n"
    "\r\n"
    "[User]\r\n"
    "anna\r\n"
    "^`b\r\n"
    "C:\\FTP\\ANNA\r\n"
    "1\r\n"
    "0\r\n"
    "2\r\n"
    "2\r\n"
    "\r\n"
    "[User]\r\n"
    "guest\r\n"
    "\r\n"
    "C:\\PUB\r\n"
    "0\r\n"
    "1\r\n"
    "2\r\n"
    "1\r\n"
    "\r\n";

TEST_F(AccountsTest, AFileWrittenByTheProgramHasItsFixedFormAndReadsBack) {
  CUserList list;
  ASSERT_TRUE(list.Add(User("anna", "abc", "C:\\FTP\\ANNA", 1, 0, ACCESS_HOME, ACCESS_HOME)));
  ASSERT_TRUE(list.Add(User("guest", "", "C:\\PUB", 0, 1, ACCESS_HOME, ACCESS_NONE)));
  ASSERT_EQ(list.Save(ini, 1), INI_SAVED);
  EXPECT_EQ(IniBytes(), kHandWritten);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"vnftpd.ini"}) << "no file left beside it";

  CUserList again;
  ASSERT_TRUE(again.Load(ini));
  ASSERT_EQ(again.count(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(SameAccount(again.users()[i], list.users()[i])) << i;
  EXPECT_EQ(ReadMinimizeFlag(ini), 1);
}

// The second pass strips every CR, so the same accounts must come out of a file whose lines end in
// LF alone.
TEST_F(AccountsTest, AHandWrittenFileIsRead) {
  for (bool unix_ends : {false, true}) {
    std::string bytes = kHandWritten;
    if (unix_ends) std::erase(bytes, '\r');
    WriteIni(bytes);
    CUserList list;
    ASSERT_TRUE(list.Load(ini));
    ASSERT_EQ(list.count(), 2u);
    EXPECT_TRUE(SameAccount(list.users()[0], User("anna", "abc", "C:\\FTP\\ANNA", 1, 0, ACCESS_HOME, ACCESS_HOME)));
    EXPECT_TRUE(SameAccount(list.users()[1], User("guest", "", "C:\\PUB", 0, 1, ACCESS_HOME, ACCESS_NONE)));
    // The session has no line in the file; a loaded account starts at -1.
    EXPECT_EQ(list.users()[0].session, -1);
    EXPECT_EQ(ReadMinimizeFlag(ini), 1);
  }
}

// The bytes before the first [User] are cut off, so the flag falls back to 0 while both ways of
// reading accounts, the whole list and a single name, still find theirs.
TEST_F(AccountsTest, AFileWithoutMinimizeStillHasItsAccounts) {
  std::string bytes = kHandWritten;
  WriteIni(bytes.substr(bytes.find("[User]")));
  EXPECT_EQ(ReadMinimizeFlag(ini), 0);
  CUserList list;
  ASSERT_TRUE(list.Load(ini));
  EXPECT_EQ(list.count(), 2u);
  CUserRecord user;
  EXPECT_TRUE(ReadUserAccount(ini, "guest", &user));
  EXPECT_EQ(user.home_directory, "C:\\PUB");
}

// The list and the record are filled beforehand to show what failure does to each: a failed Load
// empties the list, while a failed ReadUserAccount leaves the caller's record as it was.
TEST_F(AccountsTest, AMissingFileGivesNoAccounts) {
  CUserList list;
  ASSERT_TRUE(list.Add(User("old", "", "C:\\")));
  EXPECT_FALSE(list.Load(ini));
  EXPECT_EQ(list.count(), 0u);
  CUserRecord user = User("kept", "pw", "C:\\K");
  EXPECT_FALSE(ReadUserAccount(ini, "anna", &user));
  EXPECT_EQ(user.name, "kept");
  EXPECT_EQ(ReadMinimizeFlag(ini), 0);
}

// Damage that the file's line layout cannot show: a record cut short by
// the end of the file gives no account (its password and rights would be
// missing), a right that is not 0, 1 or 2 grants nothing, and an over-long
// line is cut without shifting the lines after it.
TEST_F(AccountsTest, DamagedFilesLoseNoRecordsAndGrantNothingExtra) {
  // The home is 403 characters and is cut to 259. The rest of that line has to be skipped, or its
  // tail would be read as the login flags and the rights of 2 would land on the wrong fields.
  std::string long_home = "C:\\" + std::string(400, 'H');
  WriteIni("[User]\r\nlong\r\n\r\n" + long_home +
           "\r\n0\r\n0\r\n2\r\n2\r\n\r\n"
           "[User]\r\nodd\r\n\r\nC:\\ODD\r\n0\r\n0\r\nx\r\n7\r\n\r\n"
           "[User]\r\ncut\r\n\r\nC:\\CUT\r\n");
  CUserList list;
  ASSERT_TRUE(list.Load(ini));
  // Only "long" and "odd" count: "cut" ends after its home line, and a record without its flags
  // and rights is dropped.
  ASSERT_EQ(list.count(), 2u);
  EXPECT_EQ(list.users()[0].home_directory, long_home.substr(0, 259));
  EXPECT_EQ(list.users()[0].read_access, ACCESS_HOME);
  EXPECT_EQ(list.users()[1].name, "odd");
  EXPECT_EQ(list.users()[1].read_access, ACCESS_NONE);
  EXPECT_EQ(list.users()[1].write_access, ACCESS_NONE);
  EXPECT_FALSE(list.Find("cut"));
}

// The fixed seed gives the same passwords on each run. Names are built from the current count, so
// they stay distinct even when a password is skipped.
TEST_F(AccountsTest, EveryStorablePasswordRoundTripsThroughTheFile) {
  std::mt19937 random(7);
  // The second password is ten characters long, so its first is stored as '$' - 10 = 36 - 10 = 26,
  // the Ctrl-Z that text-mode reading takes for the end of a file. "Secret!" ends in '!' - 1, a
  // blank, which reading must not trim.
  std::vector<std::string> passwords = {"abc", "$" + std::string(9, 'a'), "Secret!"};
  std::string longest(259, 'a');
  // Working backwards from the stored form gives a password that fills a line of 259 characters,
  // the length at which a longer line is cut.
  UnscramblePassword(longest);
  passwords.push_back(longest);
  for (int i = 0; i < 300; ++i) {
    std::string p(size_t(1 + random() % 60), ' ');
    for (char& c : p) c = char(32 + random() % 95);
    passwords.push_back(p);
  }
  CUserList list;
  for (const std::string& p : passwords) {
    // Random passwords may scramble into something the file cannot hold; those are passed over
    // here, since Save would refuse the whole list because of one.
    if (CheckPasswordStorable(p) != PASSWORD_STORABLE) continue;
    ASSERT_TRUE(list.Add(User("u" + std::to_string(list.count()), p, "C:\\")));
    if (list.count() == kMaxUsers) break;
  }
  // These two checks guard the test itself: had a fixed password been skipped as unstorable, the
  // indexes would shift and the special cases would go untested.
  ASSERT_EQ(list.users()[1].password, passwords[1]) << "the one whose scrambled form holds a Ctrl-Z";
  ASSERT_EQ(list.users()[3].password, passwords[3]) << "the longest";
  ASSERT_EQ(list.Save(ini, 0), INI_SAVED);
  CUserList again;
  ASSERT_TRUE(again.Load(ini));
  ASSERT_EQ(again.count(), list.count());
  for (size_t i = 0; i < list.count(); ++i) EXPECT_EQ(again.users()[i].password, list.users()[i].password) << i;
}

// A save that cannot finish keeps the old file whole and says so.
TEST_F(AccountsTest, AFailedSaveLeavesTheOldFile) {
  WriteIni(kHandWritten);
  CUserList list;
  ASSERT_TRUE(list.Load(ini));
  ASSERT_TRUE(list.Add(User("new", "pw", "C:\\NEW")));

  {
    SCOPED_TRACE("an account the file cannot hold");
    // The unstorable accounts go into a copy, because list itself must still be savable at the
    // end.
    CUserList bad = list;
    // The password is 30 characters long, so its first is stored as '(' - 30 = 40 - 30 = 10, a
    // line feed that would split the password's line in two.
    ASSERT_TRUE(bad.Add(User("bad", "(" + std::string(29, 'a'), "C:\\")));
    EXPECT_EQ(bad.Save(ini, 0), INI_UNSTORABLE);
    ASSERT_TRUE(bad.Add(User("bad2", "", "C:\\A\nB")));
    EXPECT_EQ(bad.Save(ini, 0), INI_UNSTORABLE);
    EXPECT_EQ(IniBytes(), kHandWritten);
  }
  {
    SCOPED_TRACE("the new file cannot be made");
    // A directory holding the name of the new file keeps that file from being created. It must go
    // again before the later saves.
    std::filesystem::create_directory(session.HostPath("VANTREL/vnftpd.$NW"));
    EXPECT_EQ(list.Save(ini, 0), INI_WRITE_FAILED);
    EXPECT_EQ(IniBytes(), kHandWritten);
    std::filesystem::remove(session.HostPath("VANTREL/vnftpd.$NW"));
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"vnftpd.ini"});
  }
  {
    SCOPED_TRACE("the old file cannot step aside");
    // An open handle on the old file keeps it from being moved out of the way. The directory check
    // after closing shows that the half-finished save also removed its new file.
    int reader = _open(ini.c_str(), _O_RDONLY);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(list.Save(ini, 0), INI_WRITE_FAILED);
    _close(reader);
    EXPECT_EQ(IniBytes(), kHandWritten);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"vnftpd.ini"});
  }
  {
    SCOPED_TRACE("no such directory");
    EXPECT_EQ(list.Save("C:\\NOWHERE\\vnftpd.ini", 0), INI_WRITE_FAILED);
  }
  EXPECT_EQ(list.Save(ini, 0), INI_SAVED) << "the edits are still there to save";
  CUserList again;
  ASSERT_TRUE(again.Load(ini));
  EXPECT_EQ(again.count(), 3u);
  EXPECT_TRUE(again.Find("new"));
}

}  // namespace

namespace {

// "Minimize on open" changes only the flag's line, in a file of either
// line end, and gives a file without the entry one at its start.
TEST_F(AccountsTest, TheMinimizeFlagChangesOnlyItsLine) {
  // A header without a value line gains one, with CR LF even where the header has no line end to
  // copy. The value "12" is replaced as a whole line, not digit by digit.
  struct Case {
    std::string before, after;
    int flag;
  } cases[] = {
      {"[Minimize]\r\n0\r\n\r\n[User]\r\nanna\r\n", "[Minimize]\r\n1\r\n\r\n[User]\r\nanna\r\n", 1},
      {"[Minimize]\n1\n\n[User]\nx\n", "[Minimize]\n0\n\n[User]\nx\n", 0},
      {"[Minimize]\r\n", "[Minimize]\r\n1\r\n", 1},
      {"[Minimize]", "[Minimize]\r\n1\r\n", 1},
      {"[User]\r\nanna\r\n", "[Minimize]\r\n1\r\n\r\n[User]\r\nanna\r\n", 1},
      {"[Minimize]\r\n12\r\n", "[Minimize]\r\n0\r\n", 0},
  };
  for (const Case& c : cases) {
    WriteIni(c.before);
    ASSERT_EQ(WriteMinimizeFlag(ini, c.flag), INI_SAVED) << c.before;
    EXPECT_EQ(IniBytes(), c.after) << c.before;
    EXPECT_EQ(ReadMinimizeFlag(ini), c.flag) << c.before;
  }
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"vnftpd.ini"});
  std::filesystem::remove(HostIni());
  EXPECT_EQ(WriteMinimizeFlag(ini, 1), INI_WRITE_FAILED) << "no file: nothing written";
  EXPECT_FALSE(std::filesystem::exists(HostIni()));
}

}  // namespace

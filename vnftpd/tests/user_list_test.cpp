// The account list: exact names for find, remove and add, the 100-account
// limit, replacing across letter case, one account read from the file and
// the login comparisons.
#include "accounts_fixture.h"

namespace {

// A refused Add changes nothing: anna still has the password "one" after the second attempt.
// Removing ANNA, which matches neither spelling exactly, leaves both accounts in the list.
TEST_F(AccountsTest, FindRemoveAndAddTakeNamesExactly) {
  CUserList list;
  ASSERT_TRUE(list.Add(User("anna", "one", "C:\\A")));
  EXPECT_FALSE(list.Add(User("anna", "two", "C:\\B"))) << "an exact duplicate";
  ASSERT_TRUE(list.Add(User("Anna", "three", "C:\\C"))) << "names that differ in case are two accounts";
  ASSERT_EQ(list.count(), 2u);
  EXPECT_EQ(list.Find("Anna")->password, "three");
  EXPECT_EQ(list.Find("anna")->password, "one");
  EXPECT_FALSE(list.Find("ANNA"));
  list.Remove("ANNA");
  EXPECT_EQ(list.count(), 2u);
  list.Remove("anna");
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.users()[0].name, "Anna");
}

// Replace also adds when it finds no account to replace, so a full list refuses it for a new name.
// USER7 takes the place of user7 regardless of case, and the count stays the same.
TEST_F(AccountsTest, OneHundredAccountsAtMost) {
  CUserList list;
  for (size_t i = 0; i < kMaxUsers; ++i) ASSERT_TRUE(list.Add(User("user" + std::to_string(i), "", "C:\\")));
  EXPECT_FALSE(list.Add(User("one more", "", "C:\\")));
  EXPECT_FALSE(list.Replace(User("one more", "", "C:\\")));
  EXPECT_EQ(list.count(), kMaxUsers);
  EXPECT_TRUE(list.Replace(User("USER7", "pw", "C:\\7"))) << "replacing needs no new place";
  EXPECT_EQ(list.count(), kMaxUsers);
  ASSERT_EQ(list.Save(ini, 0), INI_SAVED);
  CUserList again;
  ASSERT_TRUE(again.Load(ini));
  EXPECT_EQ(again.count(), kMaxUsers);
  // The replaced account is read back as the last one, not at the position user7 had, so Replace
  // does not keep the order.
  EXPECT_EQ(again.users().back().name, "USER7");
  EXPECT_FALSE(again.Find("user7"));
}

TEST_F(AccountsTest, ReplacingAcrossLetterCaseLeavesOneAccount) {
  CUserList list;
  ASSERT_TRUE(list.Add(User("anna", "old", "C:\\OLD")));
  ASSERT_TRUE(list.Add(User("bob", "b", "C:\\BOB")));
  ASSERT_TRUE(list.Replace(User("Anna", "new", "C:\\NEW")));
  ASSERT_EQ(list.count(), 2u);
  EXPECT_FALSE(list.Find("anna"));
  EXPECT_EQ(list.Find("Anna")->home_directory, "C:\\NEW");
  ASSERT_EQ(list.Save(ini, 0), INI_SAVED);
  // The line ends on both sides make this a search for a whole line holding the old name, so the
  // new spelling cannot match it.
  EXPECT_EQ(IniBytes().find("\r\nanna\r\n"), std::string::npos) << "no stray copy in the file";
}

// The two accounts differ only in the case of their names, so a lookup that ignored case could
// return the wrong one. The directory and session are set beforehand to values that would show any
// overwriting.
TEST_F(AccountsTest, ReadOneAccountFromTheFile) {
  CUserList list;
  ASSERT_TRUE(list.Add(User("anna", "abc", "C:\\FTP\\ANNA", 1, 1, ACCESS_HOME, ACCESS_NONE)));
  ASSERT_TRUE(list.Add(User("Anna", "xyz", "C:\\OTHER")));
  ASSERT_EQ(list.Save(ini, 0), INI_SAVED);

  CUserRecord user;
  user.current_directory = "C:\\FTP";
  user.session = 4;
  ASSERT_TRUE(ReadUserAccount(ini, "anna", &user));
  EXPECT_TRUE(SameAccount(user, list.users()[0]));
  EXPECT_EQ(user.current_directory, "C:\\FTP") << "only the stored fields are filled";
  EXPECT_EQ(user.session, 4);
  ASSERT_TRUE(ReadUserAccount(ini, "Anna", &user));
  EXPECT_EQ(user.password, "xyz");
  EXPECT_FALSE(ReadUserAccount(ini, "ANNA", &user));
  // The failed read for ANNA leaves the record as the previous read filled it.
  EXPECT_EQ(user.name, "Anna");
}

// Unlike the list's Find, the login comparison ignores case in names. Each text is tried both as
// name and as password, and "Ann" shows that a mere beginning of the name does not match.
TEST(LoginComparison, NamesWithoutRegardToCasePasswordsExactly) {
  CUserRecord user;
  user.name = "Anna";
  user.password = "Secret";
  struct Case {
    const char* sent;
    bool name, password;
  } cases[] = {
      {"Anna", true, false}, {"anna", true, false}, {"ANNA", true, false},  {"Ann", false, false},
      {"Secret", false, true}, {"secret", false, false}, {"SECRET", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bool(AccountNameMatches(user, c.sent)), c.name) << c.sent;
    EXPECT_EQ(bool(PasswordMatches(user, c.sent)), c.password) << c.sent;
  }
  // An account with an empty password accepts only what equals it: the empty text matches and "x"
  // does not.
  CUserRecord open;
  open.name = "guest";
  EXPECT_TRUE(PasswordMatches(open, ""));
  EXPECT_FALSE(PasswordMatches(open, "x"));
}

}  // namespace

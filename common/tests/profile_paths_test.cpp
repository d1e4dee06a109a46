// The profile paths, read from the file and section that the program's two
// resource strings name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/profile_paths.h"
#include "win/kernel.h"
#include "win16test/testing.h"

namespace {

// Checks ReadProfilePaths against a private profile that the tests write, with a plain function in
// place of the resource-string loader. SuiteStrings supplies the file and section names and
// NoStrings supplies none; a test passes one of them, or a null pointer, and compares the
// directories that come back. The Session is opened before the profile is written.
int SuiteStrings(UINT id, LPSTR buffer, int size) {
  const char* text = id == IDS_PROFILE_FILE ? "VANTREL.INI" : id == IDS_PROFILE_SECTION ? "PELMOR" : "";
  lstrcpyn(buffer, text, size);
  return lstrlen(buffer);
}

int NoStrings(UINT, LPSTR buffer, int size) {
  if (size > 0) buffer[0] = '\0';
  return 0;
}

TEST(ProfilePaths, TheInstallersSpellingsAreFound) {
  win16test::Session session;
  // A null key deletes the whole section, so no earlier values can answer for the ones written
  // next.
  ASSERT_TRUE(WritePrivateProfileString("PELMOR", nullptr, nullptr, "VANTREL.INI"));
  ASSERT_TRUE(WritePrivateProfileString("Pelmor", "Defpath", "C:\\VANTREL", "vantrel.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Pelmor", "HostsPath", "C:\\ETC\\", "vantrel.ini"));
  ProfilePaths paths = ReadProfilePaths(&SuiteStrings);
  EXPECT_EQ(paths.install_directory, "C:\\VANTREL");
  EXPECT_EQ(paths.hosts_directory, "C:\\ETC\\");
}

TEST(ProfilePaths, MissingValuesAndStringsLeaveThemEmpty) {
  win16test::Session session;
  ASSERT_TRUE(WritePrivateProfileString("PELMOR", nullptr, nullptr, "VANTREL.INI"));
  ProfilePaths none = ReadProfilePaths(&SuiteStrings);
  EXPECT_EQ(none.install_directory, "");
  EXPECT_EQ(none.hosts_directory, "");
  // With the value now present, the empty results below come from the missing strings or loader,
  // not from a missing key.
  ASSERT_TRUE(WritePrivateProfileString("PELMOR", "DEFPATH", "C:\\VANTREL", "VANTREL.INI"));
  EXPECT_EQ(ReadProfilePaths(&NoStrings).install_directory, "");
  EXPECT_EQ(ReadProfilePaths(nullptr).install_directory, "");
}

TEST(ProfilePaths, ALongValueIsCutTo254Characters) {
  win16test::Session session;
  // 3 + 300 gives 303 characters; the 254 expected back are the drive, colon and backslash plus
  // 251 X's.
  std::string long_path = "C:\\" + std::string(300, 'X');
  ASSERT_TRUE(WritePrivateProfileString("PELMOR", "HOSTSPATH", long_path.c_str(), "VANTREL.INI"));
  EXPECT_EQ(ReadProfilePaths(&SuiteStrings).hosts_directory, long_path.substr(0, 254));
}

}  // namespace

// The path rules by table: a client's text mapped from the current
// directory, resolved as DOS resolves it, and judged inside or outside the
// home; the log line of a notice.
#include <filesystem>
#include <fstream>

#include "accounts_fixture.h"
#include "client_paths.h"
#include "command_log.h"

namespace {

TEST(MapClientPath, MapsTheClientsTextFromTheCurrentDirectory) {
  // Either slash separates names, and the client's letter case is kept. Going up stops at the
  // root: three steps up from C:\FTP\ANNA, two levels deep, give C:\. "C:x" starts from the
  // current directory, while a bare "C:" means the root. "ANNA." is a name rather than a dot
  // entry, so the ".." after it removes it.
  struct Case {
    const char* client;
    const char* current;
    const char* mapped;
  } cases[] = {
      {"", "C:\\FTP\\ANNA", "C:\\FTP\\ANNA"},
      {"sub", "C:\\FTP\\ANNA", "C:\\FTP\\ANNA\\sub"},
      {"sub/x.txt", "C:\\FTP\\ANNA", "C:\\FTP\\ANNA\\sub\\x.txt"},
      {"..", "C:\\FTP\\ANNA", "C:\\FTP"},
      {"../..\\..", "C:\\FTP\\ANNA", "C:\\"},
      {"/FTP/ANNA2/x", "C:\\FTP\\ANNA", "C:\\FTP\\ANNA2\\x"},
      {"C:x", "C:\\FTP\\ANNA", "C:\\FTP\\ANNA\\x"},
      {"C:", "C:\\FTP\\ANNA", "C:\\"},
      {"D:", "C:\\FTP\\ANNA", "D:\\"},
      {"d:\\x\\.\\y", "C:\\FTP\\ANNA", "d:\\x\\y"},
      {"./a//b/", "C:\\", "C:\\a\\b"},
      {"ANNA./../x", "C:\\FTP", "C:\\FTP\\x"},
  };
  for (const Case& c : cases) {
    auto mapped = MapClientPath(c.client, c.current, 260);
    ASSERT_TRUE(mapped) << c.client;
    EXPECT_EQ(*mapped, c.mapped) << c.client << " from " << c.current;
  }
  // 300 letters cannot fit the limit of 260; 250 letters after "C:\" make 253 characters and do.
  EXPECT_FALSE(MapClientPath(std::string(300, 'a'), "C:\\FTP", 260)) << "longer than the notice buffer: refused";
  EXPECT_TRUE(MapClientPath(std::string(250, 'a'), "C:\\", 260));
}

// A path is inside when it is the home itself or goes on from it with a new name, so C:\HOMEX is
// outside C:\HOME although it begins with the same letters. An empty home contains nothing.
TEST(IsInsideHome, ComparesWholeNamesAsDosDoes) {
  struct Case {
    const char* path;
    const char* home;
    bool inside;
  } cases[] = {
      {"C:\\HOME", "C:\\HOME", true},        {"C:\\HOME\\x", "C:\\HOME", true},
      {"c:\\home\\X", "C:\\HOME", true},     {"C:\\HOMEX", "C:\\HOME", false},
      {"C:\\HOMEX\\y", "C:\\HOME", false},   {"C:\\HOM", "C:\\HOME", false},
      {"C:\\", "C:\\HOME", false},           {"C:\\anything", "C:\\", true},
      {"D:\\HOME\\x", "C:\\HOME", false},    {"C:\\HOME\\x", "", false},
      {"C:\\HOME\\x", "C:\\HOME\\", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInsideHome(c.path, c.home), c.inside) << c.path << " in " << c.home;
}

// Letter, colon and backslash are all required: "C:FTP" depends on the drive's current directory
// and "\FTP" on the current drive, so neither names a fixed place.
TEST(IsUsableHome, OnlyAFullPathWithADriveConfines) {
  EXPECT_TRUE(IsUsableHome("C:\\"));
  EXPECT_TRUE(IsUsableHome("d:\\FTP"));
  for (const char* home : {"", "C:", "C:FTP", "\\FTP", "FTP\\ANNA", "1:\\x"}) EXPECT_FALSE(IsUsableHome(home)) << home;
}

// PASS is matched as a whole word, in any letter case and after blanks, and everything behind it
// is dropped.
TEST(LogLineOf, CutsAtTheLineEndAndHidesPasswords) {
  EXPECT_EQ(LogLineOf("214-The following commands\r\nPASS ..."), "214-The following commands");
  EXPECT_EQ(LogLineOf("USER a\nPASS b"), "USER a");
  for (const char* pass : {"PASS secret", "pass secret", "  PaSs x y", "PASS"}) EXPECT_EQ(LogLineOf(pass), "PASS") << pass;
  EXPECT_EQ(LogLineOf("PASSWORD x"), "PASSWORD x") << "another word";
  EXPECT_EQ(LogLineOf(std::string(400, 'x')).size(), kLogLineBuffer - 1);
}

// The DOS resolution the home check stands on: dots, "..", letter case,
// trailing dots and host links; a link out of every drive has no true name.
TEST_F(AccountsTest, TrueDosPathResolvesAsDosAndFollowsHostLinks) {
  namespace fs = std::filesystem;
  fs::create_directories(session.HostPath("FTP/ANNA/sub"));
  std::ofstream(session.HostPath("FTP/ANNA/f.txt")) << "x";
  // The link target counts from FTP/ANNA, so "up" leads to the root of drive C.
  fs::create_directory_symlink("../..", session.HostPath("FTP/ANNA/up"));
  fs::create_symlink("/etc/passwd", session.HostPath("FTP/ANNA/passwd"));
  fs::create_symlink("nowhere/x", session.HostPath("FTP/ANNA/dangle"));
  // A missing last name still resolves when its directory exists, as new.txt shows; NONE\x has no
  // such directory and gets no name. In the row ending in "up\..", the ".." cancels "up" as text
  // and leaves the path at C:\FTP\ANNA; following the link first would end at the root.
  struct Case {
    const char* path;
    const char* true_name;  // "" = none
  } cases[] = {
      {"C:\\FTP\\ANNA", "C:\\FTP\\ANNA"},
      {"c:\\ftp\\anna\\F.TXT", "C:\\FTP\\ANNA\\f.txt"},
      {"C:\\FTP\\ANNA.\\sub\\..\\f.txt.", "C:\\FTP\\ANNA\\f.txt"},
      {"C:\\FTP\\ANNA\\new.txt", "C:\\FTP\\ANNA\\new.txt"},
      {"C:\\FTP\\ANNA\\up\\VANTREL", "C:\\VANTREL"},
      {"C:\\FTP\\ANNA\\up\\FTP\\ANNA\\up\\..", "C:\\FTP\\ANNA"},  // ".." before the links
      {"C:\\FTP\\ANNA\\passwd", ""},
      {"C:\\FTP\\ANNA\\dangle", ""},
      {"C:\\FTP\\NONE\\x", ""},
  };
  for (const Case& c : cases) {
    auto name = TrueDosPath(c.path);
    if (*c.true_name) {
      ASSERT_TRUE(name) << c.path;
      EXPECT_EQ(*name, c.true_name) << c.path;
    } else {
      EXPECT_FALSE(name) << c.path << " -> " << name.value_or("");
    }
  }
}

}  // namespace

// DOS paths of a session: case-insensitive lookup, relative and
// drive-relative forms, no escape above a drive's root, the drive table
// from WIN16.INI and each task's current drive and directory.
#include <filesystem>
#include <fstream>

#include "dos/paths.h"
#include "gtest/gtest.h"
#include "win/dosrt.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using win16::dos::HostPath;

// Checks how a session turns DOS paths into host paths and back, what its drive table says of each
// drive, and how the C runtime's file and directory calls follow from both. The fixture adds
// drives to the session's own C:, with D: and E: on temporary directories, F: on a directory that
// is not there and R: on one below the session root. Host names are in mixed case, so a lookup in
// another case shows whose spelling comes back.
class DosPaths : public ::testing::Test {
 protected:
  DosPaths()
      : extra_(win16test::TempDir("drive-d")),
        cd_(win16test::TempDir("drive-e")),
        session_({{"drives", "D", extra_ + "/"},
                  {"drives", "E", cd_ + ",cdrom"},
                  {"drives", "F", "/nonexistent/win16/dir,remote"},
                  {"drives", "R", "RAM,ramdisk"},
                  {"drives", "G", cd_ + ",floppy"}}) {
    fs::create_directories(session_.HostPath("Apps/Spool"));
    std::ofstream(session_.HostPath("Apps/Spool/Temp1")) << "x";
    fs::create_directories(session_.HostPath("RAM"));
    fs::create_directories(extra_ + "/sub");
  }
  ~DosPaths() override {
    // The overloads that take an error code do not throw, and an exception leaving a destructor
    // would end the test program.
    std::error_code ec;
    fs::remove_all(extra_, ec);
    fs::remove_all(cd_, ec);
  }
  // Members are built in the order of their declaration, so both directories must stand before
  // session_, whose settings contain their names.
  std::string extra_, cd_;
  win16test::Session session_;
};

TEST_F(DosPaths, ComponentsMatchWithoutRegardToCase) {
  // Starting at -1 shows that a successful lookup sets the error to 0 itself.
  int error = -1;
  auto host = HostPath("c:\\APPS\\spool\\TEMP1", &error);
  ASSERT_TRUE(host);
  EXPECT_EQ(*host, session_.HostPath("Apps/Spool/Temp1"));
  EXPECT_EQ(error, 0);
  // Forward slashes, "." and ".." inside.
  EXPECT_EQ(HostPath("C:/apps/./SPOOL/../spool//temp1", &error).value_or(""), session_.HostPath("Apps/Spool/Temp1"));
  // A new last component keeps the caller's spelling.
  EXPECT_EQ(HostPath("C:\\APPS\\NewFile.Txt", &error).value_or(""), session_.HostPath("Apps/NewFile.Txt"));
  // DOS drops the dot that ends a name.
  EXPECT_EQ(HostPath("C:\\APPS\\SPOOL\\TEMP1.", &error).value_or(""), session_.HostPath("Apps/Spool/Temp1"));

  // Resolve gives the DOS form in the host's spelling, so "apps" comes back as "Apps".
  auto resolved = win16::dos::Resolve("c:\\apps\\spool", &error);
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->dos, "C:\\Apps\\Spool");
  EXPECT_TRUE(resolved->exists);
  EXPECT_EQ(win16::dos::DosFromHost(session_.HostPath("Apps/Spool/Temp1")).value_or(""), "C:\\Apps\\Spool\\Temp1");
  EXPECT_EQ(win16::dos::DosFromHost(extra_ + "/sub").value_or(""), "D:\\sub");
  EXPECT_FALSE(win16::dos::DosFromHost("/etc/passwd"));
}

TEST_F(DosPaths, RefusesWhatLeavesTheDriveOrDoesNotExist) {
  const struct {
    const char* path;
    int error;
  } refused[] = {
      {"C:\\..\\etc\\passwd", win16::dos::kErrorPathNotFound},
      {"C:\\APPS\\..\\..\\x", win16::dos::kErrorPathNotFound},
      {"..", win16::dos::kErrorPathNotFound},
      {"D:\\sub\\..\\..", win16::dos::kErrorPathNotFound},
      {"C:\\NODIR\\FILE", win16::dos::kErrorPathNotFound},
      {"C:\\APPS\\SPOOL\\TEMP1\\X", win16::dos::kErrorPathNotFound},
      {"C:\\APPS\\A*B", win16::dos::kErrorFileNotFound},
      {"Q:\\", win16::dos::kErrorInvalidDrive},
      {"F:\\x", win16::dos::kErrorInvalidDrive},
      {"1:\\x", win16::dos::kErrorInvalidDrive},
  };
  for (const auto& r : refused) {
    int error = 0;
    EXPECT_FALSE(HostPath(r.path, &error)) << r.path;
    EXPECT_EQ(error, r.error) << r.path;
  }
}

TEST_F(DosPaths, DriveTableFromSettings) {
  auto c = win16::dos::DriveInfo(2);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->kind, win16::dos::DriveKind::kFixed);
  EXPECT_EQ(c->host_dir, session_.root());
  auto d = win16::dos::DriveInfo(3);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, win16::dos::DriveKind::kFixed);
  EXPECT_EQ(d->host_dir, extra_) << "without the trailing slash";
  EXPECT_TRUE(d->exists);
  EXPECT_EQ(win16::dos::DriveInfo(4)->kind, win16::dos::DriveKind::kCdrom);
  auto f = win16::dos::DriveInfo(5);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->kind, win16::dos::DriveKind::kRemote);
  // A missing host directory does not remove the drive from the table; it only clears exists, and
  // paths on the drive fail as on an invalid drive.
  EXPECT_FALSE(f->exists);
  auto r = win16::dos::DriveInfo('R' - 'A');
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, win16::dos::DriveKind::kRamdisk);
  EXPECT_EQ(r->host_dir, session_.HostPath("RAM")) << "relative to the session root";
  EXPECT_FALSE(win16::dos::DriveInfo('G' - 'A')) << "an unknown kind leaves the drive out";
  EXPECT_FALSE(win16::dos::DriveInfo(0));
  EXPECT_TRUE(win16::dos::DriveSpace(2));
  EXPECT_EQ(HostPath("D:\\SUB", nullptr).value_or(""), extra_ + "/sub");

  // Windows 3.1's view: a CD-ROM is remote, a RAM disk fixed.
  const struct {
    int drive;
    UINT type;
  } types[] = {{0, 0}, {2, DRIVE_FIXED}, {3, DRIVE_FIXED}, {4, DRIVE_REMOTE}, {5, 0}, {'R' - 'A', DRIVE_FIXED}, {25, 0}};
  // Type 0 stands for A: and Z:, which are not configured, and also for F:, whose directory is
  // missing.
  for (const auto& t : types) EXPECT_EQ(GetDriveType(t.drive), t.type) << t.drive;
}

TEST_F(DosPaths, CurrentDriveAndDirectoryPerTask) {
  char buffer[128];
  // The C runtime counts drives from 1, so 3 is C: here, while DriveInfo and GetDriveType count
  // from 0.
  EXPECT_EQ(_getdrive(), 3);
  ASSERT_NE(_getcwd(buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(buffer, "C:\\");
  EXPECT_EQ(_chdir("apps\\SPOOL"), 0);
  EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\Apps\\Spool");
  EXPECT_EQ(HostPath("temp1", nullptr).value_or(""), session_.HostPath("Apps/Spool/Temp1"));
  EXPECT_EQ(HostPath("..\\..", nullptr).value_or(""), session_.root());
  // A leading backslash starts at the root of the current drive, whatever its current directory
  // is.
  EXPECT_EQ(HostPath("\\WINDOWS", nullptr).value_or(""), session_.HostPath("WINDOWS"));
  // The directory is two levels deep, so a third ".." would leave the drive. The failed call
  // changes nothing: C: is still in Apps\Spool further down.
  EXPECT_NE(_chdir("..\\..\\.."), 0);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_NE(_chdir("C:\\APPS\\SPOOL\\TEMP1"), 0) << "a file is no directory";

  // Another drive's directory changes without changing the current drive.
  EXPECT_EQ(_chdir("D:\\SUB"), 0);
  EXPECT_EQ(_getdrive(), 3);
  EXPECT_STREQ(_getdcwd(4, buffer, sizeof buffer), "D:\\sub");
  EXPECT_EQ(HostPath("D:x.txt", nullptr).value_or(""), extra_ + "/sub/x.txt") << "drive-relative";
  // "D:\sub" needs 7 bytes with its ending null, so a size of 4 is a range error.
  EXPECT_EQ(_getdcwd(4, buffer, 4), nullptr);
  EXPECT_EQ(errno, ERANGE);

  EXPECT_EQ(_chdrive(4), 0);
  EXPECT_EQ(_getdrive(), 4);
  EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "D:\\sub");
  EXPECT_EQ(_chdrive(6), -1) << "F: has no host directory";
  EXPECT_EQ(_chdrive(17), -1) << "Q: is not configured";
  EXPECT_EQ(_getdrive(), 4);
  // Without a buffer _getdcwd allocates one, which the caller must free.
  char* allocated = _getdcwd(3, nullptr, 0);
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, "C:\\Apps\\Spool");
  free(allocated);
  EXPECT_EQ(_getdcwd(17, buffer, sizeof buffer), nullptr);
}

TEST_F(DosPaths, ACdromTakesNoWrites) {
  // The file is put there through the host, as E: itself takes no writes.
  std::ofstream(cd_ + "/README.TXT") << "disc";
  int fd = _open("E:\\readme.txt", _O_RDONLY);
  EXPECT_GE(fd, 5);
  _close(fd);
  // The calls run in order while the array is filled, and the loop only looks at their results.
  // Each relies on the refusal of those before it: the rename still needs the file that _unlink
  // was asked to delete.
  const struct {
    int result;
    const char* what;
  } refused[] = {
      {_open("E:\\README.TXT", _O_RDWR), "open for writing"},
      {_open("E:\\NEW.TXT", _O_WRONLY | _O_CREAT), "create"},
      {_unlink("E:\\README.TXT"), "delete"},
      {_mkdir("E:\\DIR"), "make a directory"},
      {_rename("E:\\README.TXT", "E:\\OTHER.TXT"), "rename"},
      {_access("E:\\README.TXT", 2), "write access"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(r.result, -1) << r.what;
  }
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "E:\\SETUP.INI"));
  find_t f;
  ASSERT_EQ(_dos_findfirst("E:\\*.*", _A_NORMAL, &f), 0u);
  EXPECT_EQ(f.attrib & _A_RDONLY, _A_RDONLY);
  // A result of -1 alone would not prove that the disc is unchanged, so the host directory is
  // checked as well.
  EXPECT_TRUE(fs::exists(cd_ + "/README.TXT"));
  EXPECT_FALSE(fs::exists(cd_ + "/NEW.TXT"));
}

}  // namespace

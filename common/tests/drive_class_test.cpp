// Drive classes on a session whose drive table holds every kind of drive.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/drive_class.h"
#include "win16test/testing.h"

namespace {

TEST(DriveClass, EveryKindOfDriveAndNumbersOutOfRange) {
  win16test::Session session({{"drives", "A", "floppy,removable"},
                              {"drives", "D", "net,remote"},
                              {"drives", "E", "cd,cdrom"},
                              {"drives", "F", "ram,ramdisk"},
                              {"drives", "G", "second,fixed"},
                              {"drives", "H", "missing,fixed"}});
  for (const char* d : {"floppy", "net", "cd", "ram", "second"}) std::filesystem::create_directories(session.HostPath(d));
  struct Case {
    int drive, expected;
  } cases[] = {
      {0, DRIVE_REMOVABLE}, {2, DRIVE_FIXED},   {3, DRIVE_REMOTE}, {4, DRIVE_CDROM}, {5, DRIVE_RAMDISK},
      {6, DRIVE_FIXED},     {7, 0},             {1, 0},            {25, 0},          {26, -1},
      {100, -1},            {-1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDriveClass(c.drive), c.expected) << "drive " << c.drive;
}

// Without CD-ROM extensions the drive check comes back unchanged (AX still
// 150Bh), which must not make every fixed or network drive a CD-ROM.
TEST(DriveClass, WithoutCdromExtensionsNoDriveIsACdrom) {
  win16test::Session session({{"drives", "D", "net,remote"}});
  std::filesystem::create_directories(session.HostPath("net"));
  EXPECT_EQ(GetDriveClass(2), DRIVE_FIXED);
  EXPECT_EQ(GetDriveClass(3), DRIVE_REMOTE);
}

}  // namespace

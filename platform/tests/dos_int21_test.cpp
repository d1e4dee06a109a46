// INT 21h as programs call it: the version and boot drive from WIN16.INI
// [dos], the current drive, free space from the host, the extended error
// with its class, action and locus, the machine name, and the answers DOS
// gives redirector calls that no redirector takes.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "win/dos.h"
#include "win16test/testing.h"

namespace {

// Covers calls that need only the general registers. Tests that pass a buffer fill in DOSREGS
// themselves, because they also set segments.
DOSREGS Dos(WORD ax, WORD bx = 0, WORD cx = 0, WORD dx = 0) {
  DOSREGS r{};
  r.AX = ax;
  r.BX = bx;
  r.CX = cx;
  r.DX = dx;
  DOS3Call(&r);
  return r;
}

struct ExtendedError {
  WORD code;
  BYTE error_class, action, locus;
};
// Function 59h reports on the last failure: the code in AX, class in BH, action in BL and locus in
// CH. Call it right after the call under test.
ExtendedError LastError() {
  DOSREGS r = Dos(0x5900);
  return {r.AX, r.BH(), r.BL(), r.CH()};
}

TEST(DosVersion, VersionBootDriveAndTrueVersionFollowTheSettings) {
  // Boot drives count from 1 for A:. A single digit after the point counts as tens, so 3.3 means
  // minor 30, while 4.01 means 1. Text that is no version gives the default.
  struct Case {
    const char* version;
    const char* boot;
    BYTE major, minor;
    bool has_boot_drive, has_true_version;
    BYTE boot_drive;
  } cases[] = {
      {"", "", 6, 22, true, true, 3},  // defaults: DOS 6.22 booted from C:
      {"5.0", "A", 5, 0, true, true, 1},
      {"4.01", "D", 4, 1, true, false, 4},
      {"3.3", "C", 3, 30, false, false, 0},
      {"3.10", "C", 3, 10, false, false, 0},
      {"junk", "", 6, 22, true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::vector<win16test::IniSetting> ini;
    // A setting is added only if the row has text for it. Otherwise the line is left out and the
    // default applies.
    if (*c.version) ini.push_back({"dos", "Version", c.version});
    if (*c.boot) ini.push_back({"dos", "BootDrive", c.boot});
    win16test::Session session(ini);
    DOSREGS r = Dos(0x3000);
    EXPECT_EQ(r.AL(), c.major);
    EXPECT_EQ(r.AH(), c.minor);
    EXPECT_EQ(r.BH(), 0xFF);

    // Only the rows from DOS 4 up answer this call. The 3.x rows get FFh in AL.
    r = Dos(0x3305);
    if (c.has_boot_drive) {
      EXPECT_EQ(r.DL(), c.boot_drive);
    } else {
      EXPECT_EQ(r.AL(), 0xFF);
    }
    // BX goes in with a known value so that a version without this call can be seen to leave it
    // alone.
    r = Dos(0x3306, 0x1234);
    if (c.has_true_version) {
      EXPECT_EQ(r.BL(), c.major);
      EXPECT_EQ(r.BH(), c.minor);
    } else {
      EXPECT_EQ(r.AL(), 0xFF);
      EXPECT_EQ(r.BX, 0x1234);
    }
  }
}

TEST(DosDrives, CurrentDriveSelectAndFreeSpace) {
  win16test::Session session({{"drives", "D", "ddrive"}});
  std::filesystem::create_directories(session.HostPath("ddrive"));
  // Functions 19h and 0Eh count drives from 0, so 2 is C: and 3 is D:.
  EXPECT_EQ(Dos(0x1900).AL(), 2) << "C:";
  EXPECT_EQ(Dos(0x0E00, 0, 0, 3).AL(), 26) << "LASTDRIVE=Z";
  EXPECT_EQ(Dos(0x1900).AL(), 3);
  Dos(0x0E00, 0, 0, 10);  // K: is not there
  EXPECT_EQ(Dos(0x1900).AL(), 3);
  // Back to C:, because the loop below also asks for drive 0, the current one, and compares it
  // with the space under the session root.
  Dos(0x0E00, 0, 0, 2);

  struct statvfs vfs {};
  ASSERT_EQ(statvfs(session.root().c_str(), &vfs), 0);
  uint64_t host_free = uint64_t(vfs.f_bavail) * vfs.f_frsize;
  // Function 36h counts from 1, with 0 for the current drive, so both values mean C: here.
  for (WORD dl : {0, 3}) {
    DOSREGS r = Dos(0x3600, 0, 0, dl);
    ASSERT_NE(r.AX, 0xFFFF);
    EXPECT_EQ(r.CX, 512);
    // The sectors per cluster must be a power of two, for which r.AX & (r.AX - 1) is 0: 64 & 63 is
    // 0, but 48 & 47 is 32.
    EXPECT_TRUE(r.AX >= 1 && r.AX <= 64 && (r.AX & (r.AX - 1)) == 0) << r.AX;
    EXPECT_LE(r.BX, r.DX);
    // With 64 sectors of 512 bytes a cluster has 32768 bytes, and 65535 of them reach 2147450880
    // bytes. A host with more free space is reported as that much.
    uint64_t cluster = uint64_t(r.AX) * r.CX;
    uint64_t reported = cluster * r.BX;
    // The host's free space, to a cluster and what changed meanwhile, as far
    // as 65535 clusters reach.
    double expected = double(std::min<uint64_t>(host_free, cluster * 0xFFFF));
    // Allows one cluster for rounding and 64 million bytes for what other programs write or free
    // between the two measurements.
    EXPECT_NEAR(double(reported), expected, double(cluster) + 64e6);
  }
  EXPECT_EQ(Dos(0x3600, 0, 0, 11).AX, 0xFFFF) << "K: is not there";
}

TEST(DosErrors, AFailedCallLeavesItsExtendedError) {
  win16test::Session session;
  DOSREGS r = Dos(0x6C55);  // a function this DOS does not have
  EXPECT_TRUE(r.Carry());
  EXPECT_EQ(r.AX, DOSERR_INVALID_FUNCTION);
  // Read straight after the failed call, before another call can leave an error of its own.
  ExtendedError e = LastError();
  EXPECT_EQ(e.code, 0x01);
  EXPECT_EQ(e.error_class, ERRCLASS_APPERR);
  EXPECT_EQ(e.action, ERRACT_ABORT);
  EXPECT_EQ(e.locus, ERRLOC_UNK);
}

TEST(DosRedirection, CallsNoRedirectorTakesGetDosAnswers) {
  win16test::Session session;
  DOSBUFFER local{}, network{};
  ASSERT_TRUE(DosAllocBuffer(16, &local));
  ASSERT_TRUE(DosAllocBuffer(128, &network));
  memcpy(local.ptr, "LPT1", 5);
  // The 12 bytes are the 10 characters of the network name and two zeros, the second being an
  // empty string behind the name.
  memcpy(network.ptr, "\\\\h\\/lpr:q\0\0", 12);
  struct Case {
    WORD ax, error;
    BYTE error_class;
  } cases[] = {
      {0x5F02, 0x12, ERRCLASS_NOTFND},  // the list has ended
      {0x5F05, 0x12, ERRCLASS_NOTFND},
      {0x5F03, 0x01, ERRCLASS_APPERR},  // nobody redirects
      {0x5F04, 0x0F, ERRCLASS_NOTFND},  // not redirected
      {0x5F00, 0x01, ERRCLASS_APPERR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ax);
    DOSREGS r{};
    r.AX = c.ax;
    // A recognizable value, so the check below can tell that the failed call did not touch BX.
    r.BX = 3;
    r.DS = local.segment;
    r.ES = network.segment;
    DOS3Call(&r);
    EXPECT_TRUE(r.Carry());
    EXPECT_EQ(r.AX, c.error);
    EXPECT_EQ(r.BX, 3) << "registers pass through";
    EXPECT_EQ(r.DS, local.segment);
    ExtendedError e = LastError();
    EXPECT_EQ(e.code, c.error);
    EXPECT_EQ(e.error_class, c.error_class);
    EXPECT_EQ(e.locus, ERRLOC_NET);
  }
  // Checked after all the rows: not one of the calls wrote over the local name.
  EXPECT_STREQ(reinterpret_cast<char*>(local.ptr), "LPT1") << "nothing written";
  DosFreeBuffer(&local);
  DosFreeBuffer(&network);
}

TEST(DosMachineName, TheNameIsBlankPaddedOrAbsent) {
  struct Case {
    // The result is 15 characters and a zero. PC42 is filled up with 11 blanks, and the 20 letters
    // of the long name are cut to 15. CX is 0 when no name is set.
    const char* setting;
    const char* expected;
    WORD cx;
  } cases[] = {{"", "               ", 0x0000}, {"PC42", "PC42           ", 0x0101},
               {"AVERYLONGMACHINENAME", "AVERYLONGMACHIN", 0x0101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::vector<win16test::IniSetting> ini;
    if (*c.setting) ini.push_back({"dos", "MachineName", c.setting});
    win16test::Session session(ini);
    DOSBUFFER name{};
    ASSERT_TRUE(DosAllocBuffer(16, &name));
    // Filled with x so that a missing blank or final zero would show up in the comparison.
    memset(name.ptr, 'x', 16);
    DOSREGS r{};
    r.AX = 0x5E00;
    r.DS = name.segment;
    r.DX = name.offset;
    DOS3Call(&r);
    EXPECT_FALSE(r.Carry());
    EXPECT_EQ(r.CX, c.cx);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name.ptr)), c.expected);
    DosFreeBuffer(&name);
  }
}

}  // namespace

// INT 2Fh and INT 2Ah as DOS answers them: the CD-ROM extensions for the
// drive table's CD drives, device entry points of devices that are not
// there, and no network without a redirector.
#include <gtest/gtest.h>

#include <filesystem>

#include "win/dos.h"
#include "win16test/testing.h"

namespace {

DOSREGS Mux(WORD ax, WORD bx = 0, WORD cx = 0) {
  DOSREGS r{};
  r.AX = ax;
  r.BX = bx;
  r.CX = cx;
  Int2F(&r);
  return r;
}

TEST(DosInt2F, CdromExtensionsKnowTheCdDrives) {
  win16test::Session session({{"drives", "E", "cd1,cdrom"}, {"drives", "G", "cd2,CDROM"}, {"drives", "F", "net,remote"}});
  for (const char* d : {"cd1", "cd2", "net"}) std::filesystem::create_directories(session.HostPath(d));
  DOSREGS r = Mux(0x1500);
  EXPECT_EQ(r.BX, 2);
  EXPECT_EQ(r.CX, 4) << "E:";
  struct Case {
    WORD drive;
    bool cdrom;
  } cases[] = {{2, false}, {4, true}, {5, false}, {6, true}, {25, false}, {300, false}};
  for (const Case& c : cases) {
    r = Mux(0x150B, 0, c.drive);
    EXPECT_EQ(r.BX, 0xADAD);
    EXPECT_EQ(r.AX != 0, c.cdrom) << c.drive;
  }
}

TEST(DosInt2F, WithoutCdDrivesTheExtensionsAreNotThere) {
  win16test::Session session;
  EXPECT_EQ(Mux(0x1500).BX, 0);
  DOSREGS r = Mux(0x150B, 0, 2);
  EXPECT_EQ(r.AX, 0x150B) << "unanswered";
  EXPECT_EQ(r.BX, 0);
}

TEST(DosInt2F, EntryPointsOfAbsentDevicesAreZero) {
  win16test::Session session;
  for (WORD id : {0x3408, 0x333C, 0x328E, 0x0000}) {
    DOSREGS r{};
    r.AX = 0x1684;
    r.BX = id;
    r.ES = 0xFFFF;
    r.DI = 0xFFFF;
    Int2F(&r);
    EXPECT_EQ(r.ES, 0);
    EXPECT_EQ(r.DI, 0);
  }
  DOSREGS r{};
  EXPECT_FALSE(DosCallEntry(MAKELONG(0x3408, 0xF000), &r, nullptr, 0));
}

TEST(DosInt2A, NoNetworkWithoutARedirector) {
  win16test::Session session;
  DOSREGS r{};
  r.AX = 0x00FF;
  Int2A(&r);
  EXPECT_EQ(r.AH(), 0x00);
  EXPECT_EQ(Mux(0x1100).AL(), 0x00) << "no redirector installed";
}

}  // namespace

// INT 25h: the boot sector of a drive as its kind in the drive table makes
// it, and the failures of reads that no local disk can serve.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "win/dos.h"
#include "win16test/testing.h"

namespace {

// Issues INT 25h through Int25 against a session with drives of several kinds, and judges it by
// the carry flag, AX and the bytes in a DOS buffer. The fixture makes host directories for four of
// the five drives and leaves out the one of H:, so a configured drive without a directory is at
// hand. Read fills the buffer with 0xCC before each call, so a test can tell bytes written from
// bytes left alone.
class DosInt25 : public ::testing::Test {
 protected:
  DosInt25()
      : session({{"drives", "A", "floppy,removable"},
                 {"drives", "E", "ram,ramdisk"},
                 {"drives", "F", "net,remote"},
                 {"drives", "G", "cd,cdrom"},
                 {"drives", "H", "missing,fixed"}}) {
    for (const char* d : {"floppy", "ram", "net", "cd"}) std::filesystem::create_directories(session.HostPath(d));
    DosAllocBuffer(2048, &buffer);
  }
  ~DosInt25() override { DosFreeBuffer(&buffer); }

  DOSREGS Read(BYTE drive, WORD first, WORD count) {
    memset(buffer.ptr, 0xCC, buffer.size);
    DOSREGS r{};
    r.AX = drive;
    r.CX = count;
    r.DX = first;
    r.DS = buffer.segment;
    r.BX = buffer.offset;
    Int25(&r);
    return r;
  }

  win16test::Session session;
  DOSBUFFER buffer{};
};

TEST_F(DosInt25, BootSectorsFollowTheDriveKind) {
  // Drives count from 0 for A:, so 2 is C:, which the session has without an entry above, and 4 is
  // E:, the RAM disk.
  struct Case {
    BYTE drive, media, fats;
  } cases[] = {{2, 0xF8, 2}, {4, 0xF8, 1}, {0, 0xF0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    DOSREGS r = Read(c.drive, 0, 1);
    ASSERT_FALSE(r.Carry());
    EXPECT_EQ(buffer.ptr[0x15], c.media);
    EXPECT_EQ(buffer.ptr[0x10], c.fats);
    EXPECT_EQ(buffer.ptr[0x0B] | buffer.ptr[0x0C] << 8, 512);
    EXPECT_EQ(buffer.ptr[0x1FE], 0x55);
    EXPECT_EQ(buffer.ptr[0x1FF], 0xAA);
    EXPECT_EQ(buffer.ptr[0x200], 0xCC) << "one sector only";
  }
  // Two sectors from sector 1 on are 1024 bytes, so byte 1023 is the last one written.
  DOSREGS r = Read(2, 1, 2);
  ASSERT_FALSE(r.Carry());
  EXPECT_EQ(buffer.ptr[0], 0);
  EXPECT_EQ(buffer.ptr[1023], 0);
  EXPECT_EQ(buffer.ptr[1024], 0xCC);
}

TEST_F(DosInt25, ReadsNoLocalDiskServesFail) {
  struct Case {
    BYTE drive;
    // F: is remote, G: a CD-ROM, H: lacks its directory and 25 (Z:) is not configured. The floppy
    // ends at sector 2879, so 2880 starts past it and 2879 with two sectors runs over. A count of
    // 0 fails too.
    WORD first, count;
  } cases[] = {{5, 0, 1}, {6, 0, 1}, {7, 0, 1}, {25, 0, 1}, {0, 2880, 1}, {0, 2879, 2}, {2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.drive) << " " << c.first << " " << c.count);
    DOSREGS r = Read(c.drive, c.first, c.count);
    EXPECT_TRUE(r.Carry());
    EXPECT_NE(r.AX, 0);
    EXPECT_EQ(buffer.ptr[0], 0xCC);
  }
}

TEST_F(DosInt25, ThePacketFormReadsTheSame) {
  DOSBUFFER packet{};
  ASSERT_TRUE(DosAllocBuffer(16, &packet));
  // The packet holds the first sector as four bytes, the count as two, then the buffer's offset
  // and segment, each low byte first.
  const BYTE p[10] = {0, 0, 0, 0, 1, 0, BYTE(buffer.offset), BYTE(buffer.offset >> 8), BYTE(buffer.segment),
                      BYTE(buffer.segment >> 8)};
  memcpy(packet.ptr, p, sizeof p);
  DOSREGS r{};
  r.AX = 4;  // E:, the RAM disk
  // CX = 0xFFFF selects the packet form, in which DS:BX points to the packet and not to the
  // buffer.
  r.CX = 0xFFFF;
  r.DS = packet.segment;
  r.BX = packet.offset;
  Int25(&r);
  ASSERT_FALSE(r.Carry());
  EXPECT_EQ(buffer.ptr[0x15], 0xF8);
  EXPECT_EQ(buffer.ptr[0x10], 1);
  DosFreeBuffer(&packet);

  // A buffer that leaves the memory is refused.
  r = DOSREGS{};
  r.AX = 2;
  r.CX = 1;
  r.DS = 0xFFFF;
  // One sector from offset 0xFF00 would end at 0x10100, beyond what a 16-bit offset reaches.
  r.BX = 0xFF00;
  Int25(&r);
  EXPECT_TRUE(r.Carry());
}

}  // namespace

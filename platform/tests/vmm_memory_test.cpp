// The virtual machine's memory: DOS buffers that programs fill, client
// addresses that devices map, and the bounds of both.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/vmm.h"
#include "win16test/testing.h"

namespace {

class VmmMemory : public ::testing::Test {
 protected:
  win16test::Session session;
};

TEST_F(VmmMemory, BuffersAreDistinctZeroedAndSeenAtTheirSegmentOffset) {
  DOSBUFFER a{}, b{};
  ASSERT_TRUE(DosAllocBuffer(16, &a));
  ASSERT_TRUE(DosAllocBuffer(128, &b));
  EXPECT_NE(a.segment, 0);
  // Segments count in paragraphs of 16 bytes, so the next block may start one segment higher but
  // no closer.
  EXPECT_GE(b.segment, a.segment + 1) << "16 bytes are one paragraph";
  EXPECT_EQ(a.ptr[0], 0);
  memcpy(a.ptr, "LPT1", 5);
  // Lowering the segment by 1 and raising the offset by 16 names the same byte, as (s - 1) * 16 +
  // 16 = s * 16.
  EXPECT_EQ(Map_Flat(a.segment, a.offset, 16), a.ptr);
  // The same byte through another segment:offset pair.
  EXPECT_EQ(Map_Flat(WORD(a.segment - 1), 16, 5), a.ptr);
  char text[16];
  // The count leaves out the terminating zero.
  EXPECT_EQ(Copy_Client_String(a.segment, a.offset, text, sizeof text), 4);
  EXPECT_STREQ(text, "LPT1");

  DosFreeBuffer(&a);
  EXPECT_EQ(a.segment, 0);
  DOSBUFFER c{};
  ASSERT_TRUE(DosAllocBuffer(16, &c));
  EXPECT_EQ(c.ptr[0], 0) << "a reused block is cleared";
  DosFreeBuffer(&b);
  DosFreeBuffer(&c);
  // The first free set the segment to 0, which marks the record as empty.
  DosFreeBuffer(&c);  // a freed record is ignored
}

TEST_F(VmmMemory, ConventionalMemoryRunsOut) {
  std::vector<DOSBUFFER> blocks;
  DOSBUFFER block{};
  while (DosAllocBuffer(0xFFF0, &block)) blocks.push_back(block);
  // Each block is 65,520 bytes. Ten take 655,200, just under the 655,360 of 640K, so an eleventh
  // can never fit; nine allow for memory already in use.
  EXPECT_GE(blocks.size(), 9u);
  EXPECT_LE(blocks.size(), 10u);
  EXPECT_FALSE(DosAllocBuffer(0, &block));
  for (DOSBUFFER& b : blocks) DosFreeBuffer(&b);
  // The large block fits again only if the freed space is really given back.
  EXPECT_TRUE(DosAllocBuffer(0xFFF0, &block));
  DosFreeBuffer(&block);
}

TEST_F(VmmMemory, AddressesOutsideTheMegabyteAreRefused) {
  // FFFF:000F is linear FFFFFh. One byte more reaches 100000h, which is refused and not wrapped to
  // 0.
  EXPECT_NE(Map_Flat(0xFFFF, 0x000F, 1), nullptr);  // the last byte
  EXPECT_EQ(Map_Flat(0xFFFF, 0x000F, 2), nullptr);
  EXPECT_EQ(Map_Flat(0xFFFF, 0x0010, 1), nullptr);
  EXPECT_EQ(DosPtr(0xFFFF, 0xFFFF, 1), nullptr);

  // A string that runs into the end of memory has no end.
  LPBYTE tail = Map_Flat(0xFFFF, 0x000C, 4);
  ASSERT_NE(tail, nullptr);
  memcpy(tail, "ABCD", 4);
  char text[16];
  // Failure still leaves the copied characters in the buffer, terminated.
  EXPECT_EQ(Copy_Client_String(0xFFFF, 0x000C, text, sizeof text), -1);
  EXPECT_STREQ(text, "ABCD");
  memset(tail, 0, 4);

  // Three characters and their zero fill the last four bytes exactly; a fourth character would
  // push the zero past the end.
  EXPECT_TRUE(Store_Client_String(0xFFFF, 0x000C, "ABC"));
  EXPECT_FALSE(Store_Client_String(0xFFFF, 0x000C, "ABCD"));
}

TEST_F(VmmMemory, CopyClientStringIsBoundedByTheBuffer) {
  DOSBUFFER a{};
  ASSERT_TRUE(DosAllocBuffer(64, &a));
  memcpy(a.ptr, "LPT1:XYZ", 9);
  // Room for five characters and the zero, so the copy is cut after the colon and reported as -1.
  char small[6];
  EXPECT_EQ(Copy_Client_String(a.segment, a.offset, small, sizeof small), -1);
  EXPECT_STREQ(small, "LPT1:");
  // Eight characters and the zero fit with nothing to spare, which counts as success.
  char exact[9];
  EXPECT_EQ(Copy_Client_String(a.segment, a.offset, exact, sizeof exact), 8);
  EXPECT_STREQ(exact, "LPT1:XYZ");
  DosFreeBuffer(&a);
}

}  // namespace

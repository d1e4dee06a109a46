// The V86 interrupt chains: the newest hook runs first, a hook consumes or
// passes on, DOS answers at the end; and the client's memory as devices
// see it through Map_Flat, and as programs fill it through DOS buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/vmm.h"
#include "win16test/testing.h"

namespace {

std::vector<std::string>& Seen() {
  static std::vector<std::string> seen;
  return seen;
}

// Each hook notes that it ran; it consumes when BX names it.
template <char Tag>
BOOL Hook(BYTE interrupt, VMHANDLE vm, CLIENT_REGS* c) {
  EXPECT_EQ(vm, Get_Sys_VM_Handle());
  Seen().push_back(std::string(1, Tag) + ":" + std::to_string(interrupt));
  if (c->BX != Tag) return FALSE;
  c->CX = Tag;
  return TRUE;
}

class VmmHooks : public ::testing::Test {
 protected:
  void SetUp() override { Seen().clear(); }
  win16test::Session session;
};

TEST_F(VmmHooks, TheNewestHookRunsFirstAndAConsumedInterruptStops) {
  ASSERT_TRUE(Hook_V86_Int_Chain(0x2A, &Hook<'a'>));
  ASSERT_TRUE(Hook_V86_Int_Chain(0x2A, &Hook<'b'>));
  ASSERT_TRUE(Hook_V86_Int_Chain(0x2F, &Hook<'c'>));

  DOSREGS r{};
  r.BX = 'a';
  Int2A(&r);
  EXPECT_EQ(r.CX, 'a');
  EXPECT_EQ(Seen(), (std::vector<std::string>{"b:42", "a:42"}));

  Seen().clear();
  r = DOSREGS{};
  r.BX = 'b';
  Int2A(&r);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"b:42"}));

  Seen().clear();
  r = DOSREGS{};
  r.BX = 'z';  // nobody's: DOS answers the installation check, no network
  Int2A(&r);
  EXPECT_EQ(r.AH(), 0x00);
  EXPECT_EQ(r.CX, 0);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"b:42", "a:42"}));

  ASSERT_TRUE(Unhook_V86_Int_Chain(0x2A, &Hook<'b'>));
  EXPECT_FALSE(Unhook_V86_Int_Chain(0x2A, &Hook<'b'>));
  Seen().clear();
  r = DOSREGS{};
  r.BX = 'b';
  Int2A(&r);
  EXPECT_EQ(r.CX, 0);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"a:42"}));
}

TEST_F(VmmHooks, ExecIntRunsTheChainWithTheClientRegisters) {
  Hook_V86_Int_Chain(0x21, &Hook<'d'>);
  CLIENT_REGS c{};
  c.BX = 'd';
  Exec_Int(0x21, &c);
  EXPECT_EQ(c.CX, 'd');
  // Passed on, INT 21h reaches DOS: AX=3000h gives the version.
  c = CLIENT_REGS{};
  c.AX = 0x3000;
  Exec_Int(0x21, &c);
  EXPECT_EQ(c.AL(), 6);
  EXPECT_EQ(c.AH(), 22);
}

TEST(VmmSessionEnd, HooksAndMemoryEndWithTheSession) {
  DOSBUFFER buffer{};
  {
    win16test::Session session;
    Seen().clear();
    Hook_V86_Int_Chain(0x2A, &Hook<'e'>);
    ASSERT_TRUE(DosAllocBuffer(32, &buffer));
    memcpy(buffer.ptr, "left behind", 12);
  }
  win16test::Session session;
  DOSREGS r{};
  r.BX = 'e';
  Int2A(&r);
  EXPECT_EQ(r.CX, 0);
  EXPECT_TRUE(Seen().empty());
  LPBYTE old = DosPtr(buffer.segment, buffer.offset, 12);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old[0], 0) << "a new session starts with cleared memory";
}

}  // namespace

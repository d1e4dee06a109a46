// KVLLPR.386 loaded by the session from SYSTEM.INI, driven through DOS as
// the network driver and DOS programs drive it. A DOS-level redirector of
// the test's own, hooked before the device loads, sits below it in the
// INT 2Fh and INT 2Ah chains and records what the device passes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kvlnet/redirection_markers.h"
#include "win/vmm.h"
#include "win16test/testing.h"

namespace {

constexpr WORD kLprDeviceId = 0x3408;
const char kLprPath[] = "\\\\printhost\\/lpr:lp:fy";

struct PassedOn {
  BYTE interrupt;
  WORD function;  // the INT 21h function of a redirector call, else AX
  WORD bx;
};

// The redirector below the device: notes every call it sees and takes none.
std::vector<PassedOn>& Below() {
  static std::vector<PassedOn> below;
  return below;
}

BOOL Observer(BYTE interrupt, VMHANDLE, CLIENT_REGS* c) {
  WORD function = c->AX;
  if (interrupt == 0x2F && c->AX == 0x111E) {
    LPBYTE top = Map_Flat(c->SS, c->SP, 2);
    function = top ? WORD(top[0] | top[1] << 8) : 0;
  }
  Below().push_back({interrupt, function, c->BX});
  return FALSE;
}

void UseDevice(const char* entry) {
  ASSERT_TRUE(WritePrivateProfileString("386Enh", "device", entry, "SYSTEM.INI"));
}

struct Reply {
  bool carry;
  WORD ax, bx;
  std::string local, network;
};

// A DOS call with a local name at DS:SI and a network name at ES:DI in DOS
// buffers of 16 and 128 bytes (larger when the text needs it).
Reply Call(WORD ax, WORD bx, WORD cx, const std::string& local, const std::string& network) {
  DOSBUFFER l{}, n{};
  EXPECT_TRUE(DosAllocBuffer(WORD(std::max<size_t>(16, local.size() + 1)), &l));
  EXPECT_TRUE(DosAllocBuffer(WORD(std::max<size_t>(128, network.size() + 1)), &n));
  memcpy(l.ptr, local.c_str(), local.size() + 1);
  memcpy(n.ptr, network.c_str(), network.size() + 1);
  DOSREGS r{};
  r.AX = ax;
  r.BX = bx;
  r.CX = cx;
  r.DS = l.segment;
  r.SI = l.offset;
  r.ES = n.segment;
  r.DI = n.offset;
  Int21(&r);
  Reply reply{r.Carry(), r.AX, r.BX, reinterpret_cast<char*>(l.ptr), reinterpret_cast<char*>(n.ptr)};
  DosFreeBuffer(&l);
  DosFreeBuffer(&n);
  return reply;
}

Reply Redirect(const std::string& local, const std::string& network, WORD marker = kLprRedirectionMarker) {
  return Call(0x5F03, kRedirectPrinter, marker, local, network);
}
Reply ListEntry(WORD index) { return Call(0x5F02, index, 0, "", ""); }
Reply Cancel(const std::string& local) { return Call(0x5F04, 0, 0, local, ""); }

bool PassedOnAs(WORD function) {
  for (const PassedOn& p : Below())
    if (p.interrupt == 0x2F && p.function == function) return true;
  return false;
}

class Kvllpr : public ::testing::Test {
 protected:
  void SetUp() override {
    Below().clear();
    ASSERT_TRUE(Hook_V86_Int_Chain(0x2F, &Observer));
    ASSERT_TRUE(Hook_V86_Int_Chain(0x2A, &Observer));
    UseDevice("KVLLPR.386");
    ASSERT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 1);
    Below().clear();
  }
  win16test::Session session;
};

TEST_F(Kvllpr, DescriptorBlockAndVersion) {
  HINSTANCE h = LoadLibrary("KVLLPR386");
  ASSERT_GE(h, 32);
  auto ddb = reinterpret_cast<const VxD_Desc_Block*>(GetProcAddress(h, MAKEINTRESOURCE(1)));
  ASSERT_NE(ddb, nullptr);
  EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(h, "KVLLPR_DDB")), ddb);
  EXPECT_EQ(Find_Device(kLprDeviceId), ddb);
  EXPECT_EQ(ddb->DDB_SDK_Version, 0x030A);
  EXPECT_EQ(ddb->DDB_Req_Device_Number, kLprDeviceId);
  EXPECT_EQ(ddb->DDB_Dev_Major_Version, 1);
  EXPECT_EQ(ddb->DDB_Dev_Minor_Version, 0);
  EXPECT_EQ(ddb->DDB_Flags, 0);
  EXPECT_EQ(std::string(ddb->DDB_Name, 8), "KVLLPR  ");
  EXPECT_EQ(ddb->DDB_Init_Order, 0x5C000000u);
  EXPECT_EQ(ddb->DDB_V86_API_Proc, ddb->DDB_PM_API_Proc);
  FreeLibrary(h);

  SERVICE_REGS s{};
  s.carry = TRUE;
  ASSERT_TRUE(VxD_Call(kLprDeviceId, 0, &s));
  EXPECT_EQ(s.EAX, 0x0300u);
  EXPECT_FALSE(s.carry);
  EXPECT_FALSE(VxD_Call(kLprDeviceId, 1, &s)) << "one service only";
}

TEST_F(Kvllpr, RedirectListAndCancelLpt2) {
  Reply r = Redirect("LPT2", std::string(kLprPath) + '\0' + "secret");
  EXPECT_FALSE(r.carry);
  EXPECT_FALSE(PassedOnAs(0x5F03));

  r = ListEntry(0);
  ASSERT_FALSE(r.carry);
  EXPECT_EQ(r.bx, 0x0003) << "status 0, printer";
  EXPECT_EQ(r.local, "LPT2");
  EXPECT_EQ(r.network, kLprPath);

  r = ListEntry(1);
  EXPECT_TRUE(r.carry) << "DOS ends the list";
  EXPECT_EQ(r.ax, 0x12);

  r = Cancel("LPT2");
  EXPECT_FALSE(r.carry);
  EXPECT_FALSE(PassedOnAs(0x5F04));
  r = ListEntry(0);
  EXPECT_TRUE(r.carry);
}

TEST_F(Kvllpr, Lpt1ThenPrnReplaceOneSlot) {
  EXPECT_FALSE(Redirect("LPT1", "\\\\first\\/lpr:a:fy").carry);
  EXPECT_FALSE(Redirect("PRN", "\\\\second\\/lpr:b:dn").carry);
  Reply r = ListEntry(0);
  ASSERT_FALSE(r.carry);
  EXPECT_EQ(r.local, "PRN");
  EXPECT_EQ(r.network, "\\\\second\\/lpr:b:dn");
  EXPECT_TRUE(ListEntry(1).carry);

  // The slot now holds the name PRN: cancelling LPT1 does not match it.
  EXPECT_TRUE(Cancel("LPT1").carry);
  EXPECT_FALSE(Cancel("PRN").carry);
}

TEST_F(Kvllpr, NamesTheDeviceDoesNotTakeArePassedOn) {
  const std::string kEighty = "\\\\h\\/lpr:" + std::string(71, 'q');  // 80 characters
  struct Case {
    const char* local;
    std::string network;
  } cases[] = {
      {"LPT4", kLprPath},
      {"COM1", kLprPath},
      {"AUX", kLprPath},
      {"LPT1XY", kLprPath},           // a local name of more than 5 characters
      {"LPT1", "\\\\host\\queue"},  // no ':' in the network name
      {"LPT1", kEighty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " " + c.network);
    Below().clear();
    Reply r = Redirect(c.local, c.network);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 0x01) << "no redirector takes it";
    EXPECT_TRUE(PassedOnAs(0x5F03));
  }
  EXPECT_TRUE(ListEntry(0).carry) << "nothing was recorded";

  // The longest network name and a local name with its colon are taken.
  EXPECT_FALSE(Redirect("LPT3:", kEighty.substr(0, 79)).carry);
  Reply r = ListEntry(0);
  EXPECT_EQ(r.local, "LPT3:");
  EXPECT_EQ(r.network, kEighty.substr(0, 79));
}

TEST_F(Kvllpr, AnotherMarkerIsPassedOnWhateverTheNames) {
  for (WORD marker : {kNfsRedirectionMarker, WORD(0), WORD(kLprRedirectionMarker + 1)}) {
    Below().clear();
    EXPECT_TRUE(Redirect("LPT1", kLprPath, marker).carry);
    EXPECT_TRUE(PassedOnAs(0x5F03));
  }
  EXPECT_TRUE(ListEntry(0).carry);
}

TEST_F(Kvllpr, ListHandsTheRestOfTheIndexOn) {
  ASSERT_FALSE(Redirect("LPT1", "\\\\one\\/lpr:a:fy").carry);
  ASSERT_FALSE(Redirect("LPT3", "\\\\three\\/lpr:c:fy").carry);
  EXPECT_EQ(ListEntry(0).local, "LPT1");
  EXPECT_EQ(ListEntry(1).local, "LPT3");
  EXPECT_EQ(ListEntry(1).network, "\\\\three\\/lpr:c:fy");
  EXPECT_FALSE(PassedOnAs(0x5F02));

  struct Case {
    WORD index, below;
  } cases[] = {{2, 0}, {5, 3}};
  for (const Case& c : cases) {
    Below().clear();
    Reply r = ListEntry(c.index);
    EXPECT_TRUE(r.carry);
    ASSERT_EQ(Below().size(), 1u);
    EXPECT_EQ(Below()[0].function, 0x5F02);
    EXPECT_EQ(Below()[0].bx, c.below) << "index " << c.index;
  }
}

TEST_F(Kvllpr, CancelMatchesTheUsedSlotsByPrefix) {
  ASSERT_FALSE(Redirect("LPT1", kLprPath).carry);
  Reply r = Cancel("LPT2");
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, 0x0F);
  EXPECT_TRUE(PassedOnAs(0x5F04));
  EXPECT_FALSE(Cancel("LPT1:").carry);
  EXPECT_TRUE(Cancel("LPT1").carry) << "already free";

  // "LPT" is a prefix of "LPT1": it finds slot 0 when redirecting too.
  ASSERT_FALSE(Redirect("LPT", kLprPath).carry);
  EXPECT_EQ(ListEntry(0).local, "LPT");
}

TEST_F(Kvllpr, Int2AReportsANetwork) {
  DOSREGS r{};
  r.AX = 0x00FF;
  Int2A(&r);
  EXPECT_EQ(r.AH(), 0x01);
  EXPECT_TRUE(Below().empty()) << "consumed";

  r = DOSREGS{};
  r.AX = 0x0100;
  Int2A(&r);
  ASSERT_EQ(Below().size(), 1u);
  EXPECT_EQ(Below()[0].interrupt, 0x2A);

  // INT 2Fh other than 111Eh goes on as well.
  Below().clear();
  r = DOSREGS{};
  r.AX = 0x1100;
  Int2F(&r);
  ASSERT_EQ(Below().size(), 1u);
  EXPECT_EQ(Below()[0].function, 0x1100);
}

TEST_F(Kvllpr, DeviceEntryFoundById) {
  DOSREGS r{};
  r.AX = 0x1684;
  r.BX = kLprDeviceId;
  Int2F(&r);
  DWORD entry = DWORD(MAKELONG(r.DI, r.ES));
  ASSERT_NE(entry, 0u);
  DOSREGS call{};
  call.FLAGS = DOS_CARRY_FLAG;
  ASSERT_TRUE(DosCallEntry(entry, &call, nullptr, 0));
  EXPECT_FALSE(call.Carry());

  r = DOSREGS{};
  r.AX = 0x1684;
  r.BX = 0x333C;  // the NFS client device is not there
  r.ES = 0x1234;
  r.DI = 0x5678;
  Int2F(&r);
  EXPECT_EQ(r.ES, 0);
  EXPECT_EQ(r.DI, 0);
}

TEST(KvllprSession, TheTableIsEmptyAtEachLoad) {
  {
    win16test::Session session;
    UseDevice("KVLLPR");
    ASSERT_FALSE(Redirect("LPT2", kLprPath).carry);
    ASSERT_FALSE(ListEntry(0).carry);
  }
  win16test::Session session;
  UseDevice("C:\\VANTREL\\KVLLPR.386");
  EXPECT_TRUE(ListEntry(0).carry);
  EXPECT_NE(Find_Device(kLprDeviceId), nullptr);
}

// ---- Real-mode initialisation ------------------------------------------------

TEST(KvllprRealMode, BelowDos310TheDeviceDoesNotLoad) {
  struct Case {
    const char* version;
    bool loads;
  } cases[] = {{"3.00", false}, {"2.11", false}, {"3.10", true}, {"3.3", true}, {"6.22", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    win16test::Session session({{"dos", "Version", c.version}});
    UseDevice("KVLLPR.386");
    DOSREGS r{};
    Int2A(&r);
    EXPECT_EQ(r.AH(), c.loads ? 0x01 : 0x00);
    EXPECT_EQ(Find_Device(kLprDeviceId) != nullptr, c.loads);
  }
}

// A DOS redirector present before Windows starts answers the device's
// 5F02h by writing the first entry's names through DS:SI and ES:DI.
struct RealModeCall {
  bool seen = false;
  int calls = 0;
  WORD bx = 0xFFFF;
  bool local_ok = false, network_ok = false;
  DWORD local = 0, network = 0;
};
RealModeCall& Seen() {
  static RealModeCall seen;
  return seen;
}

BOOL DosRedirector(BYTE, VMHANDLE, CLIENT_REGS* c) {
  if (c->AX != 0x111E) return FALSE;
  LPBYTE top = Map_Flat(c->SS, c->SP, 2);
  if (!top || WORD(top[0] | top[1] << 8) != 0x5F02 || c->BX != 0) return FALSE;
  RealModeCall& s = Seen();
  s.seen = true;
  ++s.calls;
  s.bx = c->BX;
  s.local = DWORD(c->DS) * 16 + c->SI;
  s.network = DWORD(c->ES) * 16 + c->DI;
  LPBYTE local = Map_Flat(c->DS, c->SI, 16);
  LPBYTE network = Map_Flat(c->ES, c->DI, 128);
  s.local_ok = local != nullptr;
  s.network_ok = network != nullptr;
  if (local) memcpy(local, "LPT9           ", 16);
  if (network) memset(network, 'N', 128);
  c->BX = 0x0003;
  c->SetCarry(false);
  return TRUE;
}

TEST(KvllprRealMode, TheListCallPassesBuffersOfItsOwn) {
  win16test::Session session;
  Seen() = RealModeCall{};
  ASSERT_TRUE(Hook_V86_Int_Chain(0x2F, &DosRedirector));
  UseDevice("KVLLPR.386");
  ASSERT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 1);

  const RealModeCall& s = Seen();
  ASSERT_TRUE(s.seen) << "the device asks for entry 0 once";
  EXPECT_EQ(s.calls, 1);
  EXPECT_TRUE(s.local_ok);
  EXPECT_TRUE(s.network_ok);
  EXPECT_GE(s.local, 0x10000u) << "not into DOS's and the BIOS's low memory";
  EXPECT_GE(s.network, 0x10000u);
  EXPECT_TRUE(s.local + 16 <= s.network || s.network + 128 <= s.local) << "two separate buffers";
  // The interrupt vectors, the BIOS data and DOS's own data are untouched.
  LPBYTE low = Map_Flat(0, 0, 0x700);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(std::count(low, low + 0x700, 0), 0x700);
}

}  // namespace

// The network driver's DOS calls, made through the layer's DOS as the driver
// makes them: against the LPR redirector device for LPR printer ports, and
// against a redirector of the test's own that stands in for the NFS client
// device and refuses with the DOS error the test chooses.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos_calls.h"
#include "win/kernel.h"
#include "win/vmm.h"
#include "win16test/testing.h"

namespace {

// The last NUL is the one the compiler adds to the literal, so the password is the single space
// and the block is complete without spelling it out.
const char kLprConnect[] = "\\\\printhost\\/lpr:lp:dn\0 ";  // path, NUL, password " ", NUL

// refuse_with and lists_drive are set by a test before it calls; the other fields are written by
// NfsRedirector and hold what the latest NFS redirection carried.
struct NfsStandIn {
  WORD refuse_with = 0;  // 0: take the redirection
  bool lists_drive = false;
  BYTE device_type = 0;
  std::string local, path, password;
  int calls = 0;
};
// The interrupt hook is a plain function with no context argument, so the state it shares with the
// tests has to be static. It outlives each test, which is why SetUp resets it.
NfsStandIn& Nfs() {
  static NfsStandIn nfs;
  return nfs;
}

// The stand-in's own list holds one drive, F:, after the LPR device's entries.
BOOL NfsListEntry(CLIENT_REGS* c) {
  // BX is the list index. The walk test expects F: at index 2 after two LPR ports, which works
  // only if BX has been counted down to 0 by the time the call arrives here.
  if (c->BX != 0) return FALSE;
  Store_Client_String(c->DS, c->SI, "F:");
  Store_Client_String(c->ES, c->DI, "\\\\nfshost\\export");
  // DOS returns the device type in BL and the status in BH, so the low byte says disk and the high
  // byte is 0.
  c->BX = MAKEWORD(kRedirectDisk, 0);
  c->SetCarry(false);
  return TRUE;
}

// Returning FALSE leaves the call to the rest of the chain; TRUE means it has been answered,
// whether with success or with an error.
BOOL NfsRedirector(BYTE, VMHANDLE, CLIENT_REGS* c) {
  // For INT 2Fh AX=111Eh the DOS function being redirected is the word on top of the caller's
  // stack, low byte first: bytes 02 5F give 0x5F02.
  LPBYTE top = Map_Flat(c->SS, c->SP, 2);
  if (c->AX != 0x111E || !top) return FALSE;
  WORD function = WORD(top[0] | top[1] << 8);
  if (function == 0x5F02 && Nfs().lists_drive) return NfsListEntry(c);
  // The marker in CX tells the two devices apart. A redirection with the LPR marker is passed on
  // here and is not counted in calls.
  if (function != 0x5F03 || c->CX != kNfsRedirectionMarker) return FALSE;
  NfsStandIn& n = Nfs();
  // Counted before the refusal below, so refused redirections count too.
  ++n.calls;
  n.device_type = c->BL();
  char text[128];
  Copy_Client_String(c->DS, c->SI, text, sizeof text);
  n.local = text;
  Copy_Client_String(c->ES, c->DI, text, sizeof text);
  n.path = text;
  // The password starts just past the path's NUL. For \\nfshost\export, 16 characters long, that
  // is DI + 17; the cast keeps the sum a 16-bit offset.
  Copy_Client_String(c->ES, WORD(c->DI + n.path.size() + 1), text, sizeof text);
  n.password = text;
  // A refusal follows the DOS convention: carry set and the error code in AX. AX must be set here,
  // as it still holds 0x111E from the call.
  if (n.refuse_with) {
    c->AX = n.refuse_with;
    c->SetCarry(true);
  } else {
    c->SetCarry(false);
  }
  return TRUE;
}

// The session is a member, so it is already running when SetUp writes its SYSTEM.INI and hooks its
// interrupt. Each test gets a new one.
class DosCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    Nfs() = NfsStandIn{};
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without the
    // LPR device line or the hook.
    ASSERT_TRUE(WritePrivateProfileString("386Enh", "device", "KVLLPR.386", "SYSTEM.INI"));
    ASSERT_TRUE(Hook_V86_Int_Chain(0x2F, &NfsRedirector));
  }
  win16test::Session session;
};

// The NULs are appended as characters, so they count in size(): a path of 100 and a password of 26
// make 128 bytes. Pass data() on, since the block goes beyond the first NUL.
std::string Connect(const std::string& path, const std::string& password) { return path + '\0' + password + '\0'; }

TEST_F(DosCalls, MapDosErrorTurnsEachDosErrorIntoItsWnCode) {
  struct Case {
    WORD dos_error, wn;
  } cases[] = {
      {0x00, WN_SUCCESS},         {0x05, WN_ACCESS_DENIED}, {0x08, WN_OUT_OF_MEMORY},
      {0x0F, WN_BAD_LOCALNAME},   {0x13, WN_ACCESS_DENIED}, {0x18, WN_BAD_VALUE},
      {0x32, WN_NOT_SUPPORTED},   {0x35, WN_BAD_NETNAME},   {0x40, WN_BAD_NETNAME},
      {0x41, WN_ACCESS_DENIED},   {0x44, WN_BAD_NETNAME},   {0x47, 0x47},
      {0x54, WN_NOT_CONNECTED},   {0x55, WN_ALREADY_CONNECTED}, {0x56, WN_BAD_PASSWORD},
      {0x1F, WN_NET_ERROR},       {0x02, WN_NET_ERROR},     {0x57, WN_NET_ERROR},
      {0x0155, WN_ALREADY_CONNECTED},  // only the low byte counts
  };
  std::string connect = Connect("\\\\nfshost\\export", "pw");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_error);
    Nfs().refuse_with = c.dos_error;
    EXPECT_EQ(RedirectDevice("F:", connect.data(), kNfsRedirectionMarker), c.wn);
    EXPECT_EQ(WnCodeOfDosError(c.dos_error), c.wn);
  }
  // The last call in the loop was refused, yet FALSE must still give success: the argument
  // decides, not the error left behind.
  EXPECT_EQ(MapDosError(FALSE), WN_SUCCESS);
  EXPECT_EQ(WN_REQUEST_NOT_ACCEPTED, 0x47);
}

// Type 3 is given only for LPT1 to LPT4 in upper case with at most one colon; other names go out
// as type 4. The name itself is passed unchanged, colon included.
TEST_F(DosCalls, RedirectDevicePassesTypeMarkerNamesAndPassword) {
  struct Case {
    const char* local;
    BYTE type;
  } cases[] = {{"LPT1", 3}, {"LPT4", 3}, {"LPT2:", 3}, {"LPT5", 4}, {"lpt1", 4}, {"LPT1::", 4}, {"F:", 4}};
  std::string connect = Connect("\\\\nfshost\\export", "secret");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    // ASSERT, because after a failed call the checks below would read the fields left by the
    // previous case.
    ASSERT_EQ(RedirectDevice(c.local, connect.data(), kNfsRedirectionMarker), WN_SUCCESS);
    EXPECT_EQ(Nfs().device_type, c.type);
    EXPECT_EQ(Nfs().local, c.local);
    EXPECT_EQ(Nfs().path, "\\\\nfshost\\export");
    EXPECT_EQ(Nfs().password, "secret");
  }
}

TEST_F(DosCalls, AnLprPortIsRedirectedListedAndCancelled) {
  ASSERT_EQ(RedirectDevice("LPT2", kLprConnect, kLprRedirectionMarker), WN_SUCCESS);
  EXPECT_EQ(Nfs().calls, 0) << "the NFS device does not see an LPR redirection";

  char local[kDosLocalNameSize], network[kDosNetworkNameSize];
  ASSERT_TRUE(GetDosRedirection(0, local, network));
  EXPECT_STREQ(local, "LPT2");
  EXPECT_STREQ(network, "\\\\printhost\\/lpr:lp:dn");
  EXPECT_FALSE(GetDosRedirection(1, local, network)) << "carry ends the list";

  // The first cancel empties the list, so the second finds nothing and DOS answers 0x0F, which the
  // error table turns into WN_BAD_LOCALNAME.
  EXPECT_EQ(CancelRedirection("LPT2"), WN_SUCCESS);
  EXPECT_FALSE(GetDosRedirection(0, local, network));
  EXPECT_EQ(CancelRedirection("LPT2"), WN_BAD_LOCALNAME) << "DOS: invalid drive";
}

TEST_F(DosCalls, TheListWalkGoesThroughEveryRedirector) {
  Nfs().lists_drive = true;
  ASSERT_EQ(RedirectDevice("LPT1", kLprConnect, kLprRedirectionMarker), WN_SUCCESS);
  // The explicit NUL ends the path and the literal's own NUL ends an empty password.
  ASSERT_EQ(RedirectDevice("LPT3", "\\\\other\\/lpr:q:fy\0", kLprRedirectionMarker), WN_SUCCESS);
  std::vector<std::string> walk;
  char local[kDosLocalNameSize], network[kDosNetworkNameSize];
  // The limit of 10 stops the walk should the end of the list never be reported; three entries are
  // expected.
  for (WORD index = 0; index < 10 && GetDosRedirection(index, local, network); ++index)
    walk.push_back(std::string(local) + "=" + network);
  EXPECT_EQ(walk, (std::vector<std::string>{"LPT1=\\\\printhost\\/lpr:lp:dn", "LPT3=\\\\other\\/lpr:q:fy",
                                            "F:=\\\\nfshost\\export"}));
}

TEST_F(DosCalls, ARedirectionNoRedirectorTakesFails) {
  // LPT4 is no port of the LPR device, so DOS answers: no such function.
  EXPECT_EQ(RedirectDevice("LPT4", kLprConnect, kLprRedirectionMarker), WN_NET_ERROR);
  Nfs().refuse_with = 0x55;
  EXPECT_EQ(RedirectDevice("LPT2", kLprConnect, kNfsRedirectionMarker), WN_ALREADY_CONNECTED);
}

TEST_F(DosCalls, NamesThatDoNotFitAreRefusedBeforeDos) {
  std::string long_local(16, 'L');
  EXPECT_EQ(RedirectDevice(long_local.c_str(), kLprConnect, kLprRedirectionMarker), WN_BAD_LOCALNAME);
  EXPECT_EQ(CancelRedirection(long_local.c_str()), WN_BAD_LOCALNAME);
  // The string does end, but only after 200 characters, beyond the 128 bytes a connect block may
  // take.
  std::string unterminated(200, 'p');
  EXPECT_EQ(RedirectDevice("LPT1", unterminated.c_str(), kNfsRedirectionMarker), WN_BAD_NETNAME);
  std::string too_long = Connect(std::string(100, 'p'), std::string(27, 'w'));  // 129 bytes
  EXPECT_EQ(RedirectDevice("LPT1", too_long.data(), kNfsRedirectionMarker), WN_BAD_NETNAME);
  std::string just_fits = Connect(std::string(100, 'p'), std::string(26, 'w'));  // 128 bytes
  EXPECT_EQ(RedirectDevice("LPT1", just_fits.data(), kNfsRedirectionMarker), WN_SUCCESS);
  EXPECT_EQ(Nfs().password, std::string(26, 'w'));
  EXPECT_EQ(Nfs().calls, 1);
}

TEST_F(DosCalls, WithoutConventionalMemoryTheCallsSayOutOfMemory) {
  std::vector<DOSBUFFER> blocks;
  DOSBUFFER block{};
  // Large blocks go first, then smaller ones fill the gaps. 16 bytes is one DOS paragraph, the
  // smallest unit, so when that fails nothing is left to allocate.
  for (WORD size : {WORD(0xFFF0), WORD(0x1000), WORD(16)})
    while (DosAllocBuffer(size, &block)) blocks.push_back(block);
  // OpenRawDevice returns a handle or a negated WN code, so the sign tells them apart.
  EXPECT_EQ(OpenRawDevice("LPT1"), -WN_OUT_OF_MEMORY);
  EXPECT_EQ(RedirectDevice("LPT1", kLprConnect, kLprRedirectionMarker), WN_OUT_OF_MEMORY);
  EXPECT_EQ(CancelRedirection("LPT1"), WN_OUT_OF_MEMORY);
  // The memory is given back before the last check, so that its error comes from the 128-character
  // name and not from the shortage.
  for (DOSBUFFER& b : blocks) DosFreeBuffer(&b);
  EXPECT_EQ(OpenRawDevice(std::string(128, 'L').c_str()), -WN_BAD_VALUE) << "a name DOS cannot take";
}

TEST_F(DosCalls, APrinterPortNameIsLptAndOneToFour) {
  for (const char* yes : {"LPT1", "LPT2", "LPT3", "LPT4", "LPT1:", "LPT4:"}) EXPECT_TRUE(IsPrinterPortName(yes)) << yes;
  for (const char* no : {"LPT", "LPT0", "LPT5", "lpt1", "LPT1::", "LPT12", "PRN", "COM1", ""})
    EXPECT_FALSE(IsPrinterPortName(no)) << no;
}

}  // namespace

namespace {

// Binary mode keeps CR, LF and Ctrl-Z as written. A file that cannot be opened reads as an empty
// string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DosDevices, OpenRawDeviceGivesARawHandleOnThePort) {
  std::string dir = win16test::TempDir("lpt");
  {
    // The inner block ends the session before the directory holding its port file is removed.
    win16test::Session session({{"ports", "LPT1", dir + "/lpt1.out"}});
    int handle = OpenRawDevice("LPT1");
    // DOS reserves handles 0 to 4 for the standard devices, so a newly opened one is at least 5.
    ASSERT_GE(handle, 5);
    DOSREGS r{};
    // IOCTL 4400h returns the device information in DX: bit 7 marks a character device, bit 5 raw
    // mode.
    r.AX = 0x4400;
    r.BX = WORD(handle);
    DOS3Call(&r);
    EXPECT_TRUE(r.DX & 0x80);
    EXPECT_TRUE(r.DX & 0x20) << "raw mode";
    const char data[] = "page\x0C\x1A\r\n";  // raw: a Ctrl-Z is data
    // The size without the literal's NUL is 8 bytes, and all must be written although the sixth is
    // a Ctrl-Z.
    EXPECT_EQ(_lwrite(HFILE(handle), data, sizeof data - 1), sizeof data - 1);
    EXPECT_EQ(CloseDosHandle(handle), WN_SUCCESS);
    EXPECT_EQ(Slurp(dir + "/lpt1.out"), std::string(data, sizeof data - 1));

    EXPECT_EQ(CloseDosHandle(handle), WN_NET_ERROR) << "DOS: invalid handle";
    EXPECT_EQ(OpenRawDevice("LPT2"), -WN_ACCESS_DENIED) << "a port that is not set";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

// Virtual devices as a session loads them from SYSTEM.INI: the order of the
// control messages, failed initialisations, real-mode initialisation, entry
// points through INT 2Fh 1684h and service calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win/vmm.h"
#include "win16test/testing.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

const char* MessageName(DWORD message) {
  switch (message) {
    case Sys_Critical_Init: return "critical-init";
    case Device_Init: return "device-init";
    case Init_Complete: return "init-complete";
    case Sys_VM_Init: return "vm-init";
    case Sys_VM_Terminate: return "vm-terminate";
    case System_Exit: return "exit";
    case Sys_Critical_Exit: return "critical-exit";
    default: return "other";
  }
}

// Device A answers INT 2Fh AX=7A00h; its entry point adds its two stack words.
BOOL HookA(BYTE, VMHANDLE, CLIENT_REGS* c) {
  // FALSE passes the interrupt on to the next hook, so other INT 2Fh functions are not disturbed.
  if (c->AX != 0x7A00) return FALSE;
  c->BX = 0xAAAA;
  return TRUE;
}
BOOL ControlA(DWORD message, VMHANDLE, CLIENT_REGS*) {
  Log().push_back(std::string("A:") + MessageName(message));
  // The hook exists from Device_Init on, so an answer of AAAAh shows that A has been initialised
  // and is still loaded.
  if (message == Device_Init) Hook_V86_Int_Chain(0x2F, &HookA);
  return TRUE;
}
void ApiA(VMHANDLE, CLIENT_REGS* c) {
  // The far return address takes bytes 0 to 3, so the two argument words lie at offsets 4 and 6,
  // low byte first. With 40 and 2 pushed, AX becomes 42.
  LPBYTE stack = Map_Flat(c->SS, c->SP, 8);  // return address, then the words
  if (!stack) return;
  c->AX = WORD((stack[4] | stack[5] << 8) + (stack[6] | stack[7] << 8));
  c->SetCarry(false);
}
void ServiceA(SERVICE_REGS* r) {
  r->EAX = r->EBX * 2;
  r->carry = FALSE;
}
const VXD_SERVICE kServicesA[] = {&ServiceA};
// The value 20000000h is the initialisation order: B with 10000000h comes before A, F with
// 30000000h after it. The table holds one service, so number 0 is the sole valid one.
const VxD_Desc_Block kDdbA = {0x030A, 0x7A01, 1, 0, 0, {'T', 'E', 'S', 'T', 'V', 'X', 'D', 'A'}, 0x20000000,
                              &ControlA, &ApiA, nullptr, kServicesA, 1, nullptr};

BOOL ControlB(DWORD message, VMHANDLE, CLIENT_REGS*) {
  Log().push_back(std::string("B:") + MessageName(message));
  return TRUE;
}
const VxD_Desc_Block kDdbB = {0x030A, 0x7A02, 1, 0, 0, {'T', 'E', 'S', 'T', 'V', 'X', 'D', 'B'}, 0x10000000,
                              &ControlB, nullptr, nullptr, nullptr, 0, nullptr};

// Device F hooks INT 2Fh and then fails Device_Init.
BOOL HookF(BYTE, VMHANDLE, CLIENT_REGS* c) {
  if (c->AX != 0x7A00) return FALSE;
  c->BX = 0xFFFF;
  return TRUE;
}
BOOL ControlF(DWORD message, VMHANDLE, CLIENT_REGS*) {
  Log().push_back(std::string("F:") + MessageName(message));
  if (message != Device_Init) return TRUE;
  // The hook goes in before the failure is reported, so the loader has something to take back when
  // it drops the device.
  Hook_V86_Int_Chain(0x2F, &HookF);
  return FALSE;
}
void ApiF(VMHANDLE, CLIENT_REGS*) {}
// F does have an API procedure, so a null entry point for its id comes from the failed load and
// not from a missing procedure.
const VxD_Desc_Block kDdbF = {0x030A, 0x7A03, 1, 0, 0, {'T', 'E', 'S', 'T', 'V', 'X', 'D', 'F'}, 0x30000000,
                              &ControlF, &ApiF, nullptr, nullptr, 0, nullptr};

// Device R refuses to load in its real-mode initialisation.
BOOL ControlR(DWORD message, VMHANDLE, CLIENT_REGS*) {
  Log().push_back(std::string("R:") + MessageName(message));
  return TRUE;
}
void RealInitR(REAL_INIT_REGS* r) {
  Log().push_back("R:real-init");
  // Real-mode initialisation runs before any control message, so after this refusal ControlR must
  // never add to the log.
  r->AX = Abort_Device_Load | No_Fail_Message;
}
const VxD_Desc_Block kDdbR = {0x030A, 0x7A04, 1, 0, 0, {'T', 'E', 'S', 'T', 'V', 'X', 'D', 'R'}, 0x00000001,
                              &ControlR, &ApiF, nullptr, nullptr, 0, &RealInitR};

// Wraps a descriptor block in a device module that exports it as ordinal 1, "DDB". The casts are
// needed because the export table holds plain function pointers.
#define TEST_DEVICE(tag, ddb, module_name)                                                             \
  const ExportEntry kExports##tag[] = {                                                               \
      {1, "DDB", reinterpret_cast<FARPROC>(const_cast<VxD_Desc_Block*>(&ddb))}};                    \
  const ModuleDescriptor kModule##tag = {module_name, MODULE_DEVICE, nullptr, nullptr, nullptr,       \
                                         kExports##tag, 1, nullptr};                                  \
  WIN_MODULE(kModule##tag)

TEST_DEVICE(A, kDdbA, "TESTVXDA386")
TEST_DEVICE(B, kDdbB, "TESTVXDB386")
TEST_DEVICE(F, kDdbF, "TESTVXDF386")
TEST_DEVICE(R, kDdbR, "TESTVXDR")

void WriteSystemIni(const win16test::Session& session, const std::vector<std::string>& devices) {
  // Must be written before the session's first DOS call, since that call loads the devices. Binary
  // mode keeps the CR LF pairs as given.
  std::ofstream out(session.HostPath("WINDOWS/SYSTEM.INI"), std::ios::binary | std::ios::trunc);
  out << "[boot]\r\nnetwork.drv=\r\n\r\n[386Enh]\r\n";
  for (const std::string& d : devices) out << "device=" << d << "\r\n";
  // A device line outside [386Enh] must be ignored; the load counts in the tests would not notice
  // it, as no such module is registered.
  out << "\r\n[NonWindowsApp]\r\ndevice=NOTADEVICE.386\r\n";
}

// BX starts at 0 and stays so when no hook answers, which makes 0 mean "nobody". The interrupt
// also triggers loading if that has not happened yet.
WORD AskA() {
  DOSREGS r{};
  r.AX = 0x7A00;
  Int2F(&r);
  return r.BX;
}

// Gives the entry point from ES:DI as one far address, or 0 when the device is not loaded or has
// no API procedure.
DWORD EntryOf(WORD id) {
  DOSREGS r{};
  r.AX = 0x1684;
  r.BX = id;
  Int2F(&r);
  return DWORD(MAKELONG(r.DI, r.ES));
}

class VmmDevices : public ::testing::Test {
 protected:
  // Runs after the session member is built, so each test starts with an empty log even if an
  // earlier session's end wrote to it.
  void SetUp() override { Log().clear(); }
  win16test::Session session;
};

TEST_F(VmmDevices, MessagesGoToEveryDeviceInInitOrderAndExitInReverse) {
  // Of four lines two count: the starred name and the unknown file are passed over without failing
  // the load. Path, case and extension do not matter for finding testvxdb. A is listed before B,
  // yet B leads below because its order value is lower.
  WriteSystemIni(session, {"*vpicd", "TESTVXDA.386", "C:\\WINDOWS\\SYSTEM\\testvxdb.386", "NOSUCH.386"});
  EXPECT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 2);
  std::vector<std::string> expected = {"B:critical-init", "A:critical-init", "B:device-init", "A:device-init",
                                       "B:init-complete", "A:init-complete", "B:vm-init",     "A:vm-init"};
  EXPECT_EQ(Log(), expected);
  ASSERT_NE(Find_Device(0x7A01), nullptr);
  EXPECT_EQ(Find_Device(0x7A01)->DDB_Init_Order, 0x20000000u);
  EXPECT_EQ(AskA(), 0xAAAA);

  Log().clear();
  win16::vmm::UnloadDevices();
  // Each message goes round all devices before the next is sent, as at start, but with the devices
  // in reverse.
  expected = {"A:vm-terminate", "B:vm-terminate", "A:exit", "B:exit", "A:critical-exit", "B:critical-exit"};
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Find_Device(0x7A01), nullptr);
  EXPECT_EQ(AskA(), 0x0000) << "the unloaded device's hook is gone";
}

TEST_F(VmmDevices, TheFirstDosCallLoadsTheDevicesOnce) {
  WriteSystemIni(session, {"TESTVXDA"});
  EXPECT_EQ(AskA(), 0xAAAA);
  EXPECT_EQ(AskA(), 0xAAAA);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "A:device-init"), 1);
  // An explicit load after the implicit one returns the number already loaded and sends no second
  // Device_Init.
  EXPECT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "A:device-init"), 1);
}

TEST_F(VmmDevices, ADeviceThatFailsDeviceInitIsNotLoadedAndLosesItsHooks) {
  WriteSystemIni(session, {"TESTVXDF.386", "TESTVXDA.386"});
  EXPECT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 1);
  EXPECT_EQ(Find_Device(0x7A03), nullptr);
  EXPECT_EQ(EntryOf(0x7A03), 0u);
  // F initialises after A, so its hook would be the newer one and give FFFFh if it had been left
  // in the chain.
  EXPECT_EQ(AskA(), 0xAAAA) << "F's hook would have answered first";
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "F:init-complete"), 0);
}

TEST_F(VmmDevices, ADeviceThatAbortsInRealModeGetsNoControlMessages) {
  WriteSystemIni(session, {"TESTVXDR", "TESTVXDB.386"});
  EXPECT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 1);
  EXPECT_EQ(Log().front(), "R:real-init");
  // The one R entry is the real-mode call itself; a second would be a control message to a device
  // that refused to load.
  EXPECT_EQ(std::count_if(Log().begin(), Log().end(), [](const std::string& s) { return s.rfind("R:", 0) == 0; }), 1);
  EXPECT_EQ(Find_Device(0x7A04), nullptr);
}

TEST_F(VmmDevices, EntryPointsAndServicesAreFoundById) {
  WriteSystemIni(session, {"TESTVXDA.386", "TESTVXDB.386", "TESTVXDA.386"});
  EXPECT_EQ(win16::vmm::LoadDevicesFromSystemIni(), 2) << "a device named twice loads once";
  DWORD entry = EntryOf(0x7A01);
  EXPECT_NE(entry, 0u);
  EXPECT_EQ(EntryOf(0x7A02), 0u) << "B has no API procedure";
  EXPECT_EQ(EntryOf(0x333C), 0u);

  DOSREGS r{};
  // Carry is set beforehand so that finding it clear proves ApiA ran and its flags came back to
  // the caller.
  r.FLAGS = DOS_CARRY_FLAG;
  const WORD args[] = {40, 2};
  ASSERT_TRUE(DosCallEntry(entry, &r, args, 2));
  EXPECT_EQ(r.AX, 42);
  EXPECT_FALSE(r.Carry());
  EXPECT_FALSE(DosCallEntry(0, &r, nullptr, 0));
  // An address built from B's id is refused as well, since B has no API procedure to call.
  EXPECT_FALSE(DosCallEntry(MAKELONG(0x7A02, 0xF000), &r, nullptr, 0));

  SERVICE_REGS s{};
  s.EBX = 21;
  s.carry = TRUE;
  ASSERT_TRUE(VxD_Call(0x7A01, 0, &s));
  EXPECT_EQ(s.EAX, 42u);
  EXPECT_FALSE(s.carry);
  // One past the end of A's table of one service, then any number at all for B, which has no
  // table.
  EXPECT_FALSE(VxD_Call(0x7A01, 1, &s));
  EXPECT_FALSE(VxD_Call(0x7A02, 0, &s));
}

// Sessions are made by hand here, without the fixture, because the test needs the first to end
// before the second begins.
TEST(VmmSession, ANewSessionLoadsItsOwnDevices) {
  Log().clear();
  {
    win16test::Session session;
    WriteSystemIni(session, {"TESTVXDA.386"});
    EXPECT_EQ(AskA(), 0xAAAA);
  }
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "A:exit"), 1) << "session end unloads";
  win16test::Session session;
  WriteSystemIni(session, {"TESTVXDB.386"});
  // This call loads the second session's devices, so 0 shows both that A's hook is gone and that
  // its SYSTEM.INI was not reused.
  EXPECT_EQ(AskA(), 0x0000);
  EXPECT_NE(Find_Device(0x7A02), nullptr);
  EXPECT_EQ(Find_Device(0x7A01), nullptr);
}

}  // namespace

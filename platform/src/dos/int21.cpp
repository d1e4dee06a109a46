// INT 21h as programs call it (DOS3Call/Int21) and DOS's own handler at the
// end of the V86 chain, which hands each function to its file.
#include "dos/int21_internal.h"
#include "dos/v86mem.h"
#include "vmm/vmm_internal.h"

namespace win16::dos {
namespace {

void DefaultInt21(CLIENT_REGS* r) {
  switch (r->AH()) {
    case 0x0E: return SelectDisk(r);
    case 0x19: return GetCurrentDisk(r);
    case 0x30: return GetDosVersion(r);
    case 0x33: return BootAndTrueVersion(r);
    case 0x36: return GetFreeSpace(r);
    case 0x3C: return CreateFile(r);
    case 0x3E: return CloseFile(r);
    case 0x44: return DeviceIoctl(r);
    case 0x59: return GetExtendedError(r);
    case 0x5E: return MachineName(r);
    case 0x5F: return Redirection(r);
    case 0x60: return TrueName(r);
    default: return FailCall(r, DOSERR_INVALID_FUNCTION);
  }
}

}  // namespace

void RunDosInterrupt(BYTE interrupt, CLIENT_REGS* client) {
  switch (interrupt) {
    case 0x21: return DefaultInt21(client);
    case 0x25: return DefaultInt25(client);
    case 0x2A: return DefaultInt2A(client);
    case 0x2F: return DefaultInt2F(client);
    default: return;  // an interrupt nobody serves returns as it came
  }
}

// A program's interrupt: the registers become the client's, on DOS's stack,
// and go through the whole chain.
void ProgramInterrupt(BYTE interrupt, DOSREGS* regs) {
  if (!regs) return;
  win16::vmm::EnsureDevicesLoaded();
  CLIENT_REGS client{};
  static_cast<DOSREGS&>(client) = *regs;
  client.SS = kDosStackSegment;
  client.SP = DosStackPointer();
  Exec_Int(interrupt, &client);
  *regs = client;
}

}  // namespace win16::dos

using win16::dos::ProgramInterrupt;

void DOS3Call(DOSREGS* regs) { ProgramInterrupt(0x21, regs); }
void Int21(DOSREGS* regs) { ProgramInterrupt(0x21, regs); }
void Int2F(DOSREGS* regs) { ProgramInterrupt(0x2F, regs); }
void Int2A(DOSREGS* regs) { ProgramInterrupt(0x2A, regs); }
void Int25(DOSREGS* regs) { ProgramInterrupt(0x25, regs); }

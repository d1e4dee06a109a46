// Far calls of the device entry points that INT 2Fh AX=1684h hands out: the
// caller's registers become the client's, and DOS's stack holds a return
// address with the caller's stack words above it.
#include <vector>

#include "dos/int21_internal.h"
#include "dos/v86mem.h"
#include "vmm/vmm_internal.h"

BOOL DosCallEntry(DWORD entry, DOSREGS* regs, const WORD* args, int arg_count) {
  using namespace win16::dos;
  if (!regs || arg_count < 0 || arg_count > 64 || (arg_count && !args)) return FALSE;
  win16::vmm::EnsureDevicesLoaded();
  std::vector<uint16_t> frame(2, 0);  // return IP, CS
  frame.insert(frame.end(), args, args + arg_count);
  uint16_t sp = PushDosStack(frame.data(), int(frame.size()));
  if (!sp) return FALSE;
  CLIENT_REGS client{};
  static_cast<DOSREGS&>(client) = *regs;
  client.SS = kDosStackSegment;
  client.SP = sp;
  bool ok = win16::vmm::CallDeviceEntry(entry, &client);
  PopDosStack(int(frame.size()));
  if (ok) *regs = client;
  return ok ? TRUE : FALSE;
}

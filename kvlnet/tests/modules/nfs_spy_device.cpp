// NFSSPY.386: a stand-in of the NFS client device (device id 333Ch) for the
// tests of what the driver asks of it. The real device keeps no password;
// this one keeps every request block of a connect (function 1) as it came,
// answers it with success, claims the DOS redirection of its marker, and
// gives the last connect request back through function 99.
#include <cstring>

#include "win/kernel.h"
#include "win/nfsdev.h"
#include "win/vmm.h"

namespace {

constexpr DWORD kGiveLastConnect = 99;

BYTE last_connect[NFSREQ_SIZE];  // the device's data
int connects = 0;

BOOL Int2FHook(BYTE, VMHANDLE, CLIENT_REGS* c) {
  if (c->AX != 0x111E) return FALSE;
  LPBYTE top = Map_Flat(c->SS, c->SP, 2);
  if (!top || WORD(top[0] | top[1] << 8) != 0x5F03 || c->CX != NFSDEV_REDIRECTION_MARKER) return FALSE;
  c->SetCarry(false);
  return TRUE;
}

BOOL ControlProc(DWORD message, VMHANDLE, CLIENT_REGS*) {
  if (message == Device_Init) {
    memset(last_connect, 0, sizeof last_connect);
    connects = 0;
    Hook_V86_Int_Chain(0x2F, &Int2FHook);
  }
  return TRUE;
}

void ApiProc(VMHANDLE, CLIENT_REGS* c) {
  LPBYTE stack = Map_Flat(c->SS, c->SP, 12);
  c->SetCarry(false);
  c->DX = 0;
  if (!stack) {
    c->AX = 4;
    return;
  }
  auto word = [stack](int i) { return WORD(stack[2 * i] | stack[2 * i + 1] << 8); };
  DWORD function = MAKELONG(word(2), word(3));
  LPBYTE block = Map_Flat(word(5), word(4), NFSREQ_SIZE);
  if (!block) {
    c->AX = 4;
    return;
  }
  if (function == NFSDEV_CONNECT) {
    memcpy(last_connect, block, NFSREQ_SIZE);
    ++connects;
    c->AX = 0;
  } else if (function == kGiveLastConnect) {
    memcpy(block, last_connect, NFSREQ_SIZE);
    block[NFSREQ_SIZE - 1] = BYTE(connects);
    c->AX = 0;
  } else {
    c->AX = 1;  // not supported
  }
}

}  // namespace

extern const VxD_Desc_Block NFSSPY_DDB = {
    0x030A, NFSDEV_DEVICE_ID, 1, 0, 0, {'N', 'F', 'S', 'S', 'P', 'Y', ' ', ' '}, 0x5B000000,
    &ControlProc, &ApiProc, &ApiProc, nullptr, 0, nullptr,
};

namespace {
const ExportEntry kExports[] = {{1, "NFSSPY_DDB", reinterpret_cast<FARPROC>(const_cast<VxD_Desc_Block*>(&NFSSPY_DDB))}};
const ModuleDescriptor kModule = {"NFSSPY386", MODULE_DEVICE, nullptr, nullptr, nullptr, kExports, 1, nullptr};
}  // namespace
WIN_MODULE(kModule)

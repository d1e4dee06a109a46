// KVLLPR.386, "Win386 ZIVUDU Device  (Version 1.0)": the LPR redirector
// device. Its descriptor block (export ordinal 1), its control procedure,
// which hooks INT 2Fh and INT 2Ah at Device_Init, its API entry and its one
// service.
#include "connection_table.h"
#include "real_init.h"
#include "redirection_handler.h"
#include "win/kernel.h"
#include "win/vmm.h"

namespace {

// INT 2Ah: the network installation check (AH = 00h) answers that a network
// is installed; everything else goes on down the chain.
BOOL Int2AHook(BYTE, VMHANDLE, CLIENT_REGS* client) {
  if (client->AH() != 0x00) return FALSE;
  client->SetAH(0x01);
  return TRUE;
}

// INT 2Fh: only the redirector call (AX = 111Eh) is looked at.
BOOL Int2FHook(BYTE, VMHANDLE, CLIENT_REGS* client) {
  if (client->AX != 0x111E) return FALSE;
  return HandleRedirection(client) ? TRUE : FALSE;
}

BOOL ControlProc(DWORD message, VMHANDLE, CLIENT_REGS*) {
  if (message == Device_Init) {
    ClearLprConnections();
    Hook_V86_Int_Chain(0x2F, &Int2FHook);
    Hook_V86_Int_Chain(0x2A, &Int2AHook);
  }
  return TRUE;
}

// The V86 and protected-mode API entry: nothing to do but succeed.
void ApiProc(VMHANDLE, CLIENT_REGS* client) { client->SetCarry(false); }

void GetVersion(SERVICE_REGS* regs) {
  regs->EAX = 0x0300;
  regs->carry = FALSE;
}

const VXD_SERVICE kServices[] = {&GetVersion};

}  // namespace

extern const VxD_Desc_Block KVLLPR_DDB = {
    0x030A,                                    // SDK 3.10
    0x3408,                                    // the LPR redirector device id
    1, 0,                                      // version 1.0
    0,                                         // flags
    {'K', 'V', 'L', 'L', 'P', 'R', ' ', ' '},  // name
    0x5C000000,                                // init order
    &ControlProc,
    &ApiProc,
    &ApiProc,
    kServices,
    sizeof kServices / sizeof kServices[0],
    &KvllprRealModeInit,
};

namespace {

const ExportEntry kExports[] = {
    {1, "KVLLPR_DDB", reinterpret_cast<FARPROC>(const_cast<VxD_Desc_Block*>(&KVLLPR_DDB))},
};

// The device's module: KVLLPR.386 is found as KVLLPR386, apart from the
// LPR redirector client program KVLLPR.
const ModuleDescriptor kModule = {
    "KVLLPR386", MODULE_DEVICE, nullptr, nullptr, nullptr, kExports, sizeof kExports / sizeof kExports[0], nullptr,
};
WIN_MODULE(kModule)

}  // namespace

// Real-mode initialisation: below DOS 3.10 the device does not load (and
// says nothing); otherwise it asks DOS for redirection list entry 0 once,
// its answer unused, and loads with no pages to exclude and no data.
#include "real_init.h"

#include "win/dos.h"

namespace {

constexpr WORD kLocalBufferSize = 16;
constexpr WORD kNetworkBufferSize = 128;

bool DosAtLeast310() {
  DOSREGS r{};
  r.AX = 0x3000;
  Int21(&r);
  return r.AL() > 3 || (r.AL() == 3 && r.AH() >= 10);
}

// A redirector that answers writes the entry's names through DS:SI and
// ES:DI, so both point to buffers of the sizes the call promises.
void AskFirstRedirection() {
  DOSBUFFER local{}, network{};
  if (DosAllocBuffer(kLocalBufferSize, &local) && DosAllocBuffer(kNetworkBufferSize, &network)) {
    DOSREGS r{};
    r.AX = 0x5F02;
    r.BX = 0;
    r.DS = local.segment;
    r.SI = local.offset;
    r.ES = network.segment;
    r.DI = network.offset;
    Int21(&r);
  }
  DosFreeBuffer(&network);
  DosFreeBuffer(&local);
}

}  // namespace

void KvllprRealModeInit(REAL_INIT_REGS* regs) {
  if (!DosAtLeast310()) {
    regs->AX = Abort_Device_Load | No_Fail_Message;
    return;
  }
  AskFirstRedirection();
  regs->AX = Device_Load_Ok;
  regs->BX = 0;
  regs->SI = 0;
  regs->EDX = 0;
}

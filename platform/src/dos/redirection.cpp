// The redirector functions of INT 21h: 5Fh goes to the redirectors through
// INT 2Fh AX=111Eh with the function word on top of the stack, as DOS passes
// it; a call that no redirector takes gets DOS's own answer. 5E00h (machine
// name) DOS answers itself.
#include <cstring>

#include "dos/int21_internal.h"
#include "dos/v86mem.h"

namespace win16::dos {

void Redirection(CLIENT_REGS* r) {
  WORD function = r->AX;
  uint16_t sp = PushDosStack(&function, 1);
  if (!sp) return FailCall(r, DOSERR_INSUFFICIENT_MEMORY);
  CLIENT_REGS call = *r;
  call.AX = 0x111E;
  call.SS = kDosStackSegment;
  call.SP = sp;
  Exec_Int(0x2F, &call);
  PopDosStack(1);
  WORD ss = r->SS, stack = r->SP;
  *r = call;
  r->SS = ss;
  r->SP = stack;
  if (r->Carry()) SetExtendedError(r->AX, ERRLOC_NET);
}

// INT 2Fh AX=111Eh that reached DOS: no redirector took the function. The
// redirection list has ended for 5F02h and 5F05h, a device that is not
// redirected cannot be cancelled, and nothing else is supported.
void UnclaimedRedirection(CLIENT_REGS* r) {
  WORD function = 0;
  if (const uint8_t* top = V86Ptr(Linear(r->SS, r->SP), 2)) function = WORD(top[0] | top[1] << 8);
  switch (function) {
    case 0x5F02:
    case 0x5F05:
      return FailCall(r, DOSERR_NO_MORE_FILES, ERRLOC_NET);
    case 0x5F04:
      return FailCall(r, DOSERR_INVALID_DRIVE, ERRLOC_NET);
    default:
      return FailCall(r, DOSERR_INVALID_FUNCTION, ERRLOC_NET);
  }
}

// 5E00h: DS:DX receives the machine name, blank-padded to 15 characters and
// NUL-terminated; CH = 0 when none is set, else CH = 1 and CL = its NetBIOS
// number (1).
void MachineName(CLIENT_REGS* r) {
  if (r->AL() != 0x00) return FailCall(r, DOSERR_INVALID_FUNCTION);
  uint8_t* out = V86Ptr(Linear(r->DS, r->DX), 16);
  if (!out) return FailCall(r, DOSERR_INVALID_DATA);
  std::string name = ConfiguredMachineName();
  memset(out, ' ', 15);
  memcpy(out, name.data(), std::min<size_t>(name.size(), 15));
  out[15] = 0;
  r->CX = name.empty() ? 0 : 0x0101;
  Succeed(r);
}

}  // namespace win16::dos

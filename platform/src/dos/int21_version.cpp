// The DOS version (30h), the boot drive (3305h) and the true version (3306h).
#include "dos/int21_internal.h"

namespace win16::dos {

// 30h: AL = major, AH = minor, BH = OEM (FFh, Microsoft), BL:CX = serial 0.
void GetDosVersion(CLIENT_REGS* r) {
  DosVersion v = ConfiguredVersion();
  r->AX = MAKEWORD(v.major, v.minor);
  r->BX = 0xFF00;
  r->CX = 0;
}

// 33h: AL = 05h gives the boot drive in DL (1 = A; DOS 4 and later), AL =
// 06h the true version (DOS 5 and later: BL major, BH minor, DL revision, DH
// flags). What this DOS does not know answers AL = FFh.
void BootAndTrueVersion(CLIENT_REGS* r) {
  DosVersion v = ConfiguredVersion();
  switch (r->AL()) {
    case 0x05:
      if (v.major < 4) break;
      r->SetDL(BYTE(ConfiguredBootDrive()));
      return;
    case 0x06:
      if (v.major < 5) break;
      r->BX = MAKEWORD(v.major, v.minor);
      r->DX = 0x1000;  // revision 0, DOS in the high memory area
      return;
    default:
      break;
  }
  r->SetAL(0xFF);
}

}  // namespace win16::dos

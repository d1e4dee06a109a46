// DOS's and the manager's answers at the end of the INT 2Fh chain: device
// entry points (1684h), the redirector call that no redirector took (111Eh)
// and the CD-ROM extensions (1500h, 150Bh) for the drive table's CD drives.
#include "dos/int21_internal.h"
#include "dos/paths.h"
#include "vmm/vmm_internal.h"

namespace win16::dos {
namespace {

constexpr int kDrives = 26;
constexpr WORD kCdromSignature = 0xADAD;

bool IsCdrom(int drive) {
  std::optional<Drive> info = DriveInfo(drive);
  return info && info->kind == DriveKind::kCdrom;
}

// 1500h: BX = the number of CD-ROM drives, CX = the first (0 = A).
void CdromInstalled(CLIENT_REGS* r) {
  int count = 0, first = -1;
  for (int d = 0; d < kDrives; ++d) {
    if (!IsCdrom(d)) continue;
    if (first < 0) first = d;
    ++count;
  }
  r->BX = WORD(count);
  if (count) r->CX = WORD(first);
}

// 150Bh, CX = drive: AX non-zero for a CD-ROM drive, BX = ADADh. Without
// CD-ROM extensions the call comes back unchanged.
void CdromDriveCheck(CLIENT_REGS* r) {
  bool any = false;
  for (int d = 0; d < kDrives && !any; ++d) any = IsCdrom(d);
  if (!any) return;
  r->BX = kCdromSignature;
  r->AX = r->CX < kDrives && IsCdrom(r->CX) ? 0x5AD8 : 0;
}

}  // namespace

void DefaultInt2F(CLIENT_REGS* r) {
  switch (r->AX) {
    case 0x1684: {
      DWORD entry = win16::vmm::DeviceEntryPoint(r->BX);
      r->ES = HIWORD(entry);
      r->DI = LOWORD(entry);
      return;
    }
    case 0x1500:
      return CdromInstalled(r);
    case 0x150B:
      return CdromDriveCheck(r);
    case 0x1100:
      return;  // AL = 00h: no redirector installed
    default:
      break;
  }
  if (r->AX == 0x111E) UnclaimedRedirection(r);
}

}  // namespace win16::dos

// The current drive (0Eh, 19h) and the free space of a drive (36h), from
// the drive table; space is the host file system's.
#include <algorithm>

#include "dos/drive_backend.h"
#include "dos/int21_internal.h"
#include "dos/paths.h"

namespace win16::dos {
namespace {

constexpr int kLastDrive = 26;  // LASTDRIVE=Z
constexpr uint32_t kBytesPerSector = 512;

}  // namespace

// 0Eh: DL = drive (0 = A) becomes current when it exists; AL = the number of
// logical drives.
void SelectDisk(CLIENT_REGS* r) {
  SetCurrentDrive(r->DL());
  r->SetAL(kLastDrive);
}

// 19h: AL = the current drive (0 = A).
void GetCurrentDisk(CLIENT_REGS* r) { r->SetAL(BYTE(CurrentDrive())); }

// 36h: DL = drive (0 = current, 1 = A). AX = sectors per cluster, BX = free
// clusters, CX = bytes per sector, DX = total clusters; AX = FFFFh for a
// drive that is not there. Clusters are 32 KB (as the C run time's
// _dos_getdiskfree counts them) and, as DOS reports a large drive, counted
// up to 65535.
void GetFreeSpace(CLIENT_REGS* r) {
  int drive = r->DL() == 0 ? CurrentDrive() : r->DL() - 1;
  std::optional<Drive> info = DriveInfo(drive);
  std::optional<DiskSpace> space = info && info->exists ? DriveSpace(drive) : BackendDriveSpace(drive);
  if (!space) {
    r->AX = 0xFFFF;
    return;
  }
  constexpr uint32_t sectors_per_cluster = 64;
  uint64_t cluster = uint64_t(kBytesPerSector) * sectors_per_cluster;
  uint64_t total = std::min<uint64_t>(space->total_bytes / cluster, 0xFFFF);
  uint64_t free_clusters = std::min<uint64_t>(space->free_bytes / cluster, total);
  r->AX = WORD(sectors_per_cluster);
  r->BX = WORD(free_clusters);
  r->CX = WORD(kBytesPerSector);
  r->DX = WORD(total);
}

}  // namespace win16::dos

// Drive classes: GetDriveType, then the CD-ROM extensions (INT 2Fh 1500h and
// 150Bh) for fixed and network drives, then the boot sector (INT 25h) of a
// fixed drive for the RAM-disk marks.
#include "common/drive_class.h"

#include "win/dos.h"

namespace {

constexpr int kLastDrive = 25;
constexpr WORD kSectorSize = 512;
constexpr int kFatCountOffset = 0x10;
constexpr int kMediaOffset = 0x15;
constexpr BYTE kFixedMedia = 0xF8;

bool IsCdrom(int drive) {
  DOSREGS r{};
  r.AX = 0x1500;
  r.BX = 0;
  Int2F(&r);
  if (r.BX == 0) return false;  // no CD-ROM extensions
  r = DOSREGS{};
  r.AX = 0x150B;
  r.CX = WORD(drive);
  Int2F(&r);
  return r.AX != 0;
}

bool IsRamdisk(int drive) {
  DOSBUFFER sector{};
  if (!DosAllocBuffer(kSectorSize, &sector)) return false;
  DOSREGS r{};
  r.AX = WORD(drive);
  r.CX = 1;
  r.DX = 0;
  r.DS = sector.segment;
  r.BX = sector.offset;
  Int25(&r);
  bool ramdisk = !r.Carry() && sector.ptr[kMediaOffset] == kFixedMedia && sector.ptr[kFatCountOffset] == 1;
  DosFreeBuffer(&sector);
  return ramdisk;
}

}  // namespace

int GetDriveClass(int drive) {
  if (drive < 0 || drive > kLastDrive) return -1;
  int type = int(GetDriveType(drive));
  if ((type == DRIVE_FIXED || type == DRIVE_REMOTE) && IsCdrom(drive)) return DRIVE_CDROM;
  if (type == DRIVE_FIXED && IsRamdisk(drive)) return DRIVE_RAMDISK;
  return type;
}

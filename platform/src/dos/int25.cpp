// INT 25h, absolute disk read. The drives are host directories, so there
// are no real sectors: sector 0 is a boot sector made from the drive table's
// kind (a RAM disk has one FAT, a diskette the 1.44 MB layout), every other
// sector reads as zeros. Remote and CD-ROM drives are no local disks.
#include <algorithm>
#include <array>
#include <cstring>

#include "dos/int21_internal.h"
#include "dos/paths.h"
#include "dos/v86mem.h"

namespace win16::dos {
namespace {

constexpr uint32_t kSectorSize = 512;
// AX on failure: BIOS status in AH, DOS critical error code in AL.
constexpr WORD kUnknownUnit = 0x0101;
constexpr WORD kBadRequest = 0x0105;
constexpr WORD kSectorNotFound = 0x0408;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

struct Geometry {
  uint32_t total_sectors;
  uint8_t sectors_per_cluster, fats, media;
  uint16_t root_entries, sectors_per_fat, sectors_per_track, heads;
  uint32_t hidden;
  bool fat12;
};

std::optional<Geometry> GeometryOf(int drive) {
  std::optional<Drive> info = DriveInfo(drive);
  if (!info || !info->exists) return std::nullopt;
  if (info->kind == DriveKind::kRemovable) return Geometry{2880, 1, 2, 0xF0, 224, 9, 18, 2, 0, true};
  if (info->kind != DriveKind::kFixed && info->kind != DriveKind::kRamdisk) return std::nullopt;
  std::optional<DiskSpace> space = DriveSpace(drive);
  uint64_t sectors = space ? space->total_bytes / kSectorSize : 0;
  uint32_t total = uint32_t(std::min<uint64_t>(sectors, 0xFFFFFFFF));
  uint8_t spc = 64;  // 32 KB clusters, as INT 21h 36h reports them
  uint32_t clusters = std::min<uint32_t>(total / spc, 0xFFF0);
  uint16_t per_fat = uint16_t((clusters * 2 + kSectorSize - 1) / kSectorSize);
  uint8_t fats = info->kind == DriveKind::kRamdisk ? 1 : 2;
  return Geometry{total, spc, fats, 0xF8, 512, per_fat, 63, 255, 63, false};
}

std::array<uint8_t, kSectorSize> BootSector(const Geometry& g) {
  std::array<uint8_t, kSectorSize> s{};
  s[0] = 0xEB, s[1] = 0x3C, s[2] = 0x90;
  memcpy(&s[0x03], "MSDOS5.0", 8);
  Put16(&s[0x0B], kSectorSize);
  s[0x0D] = g.sectors_per_cluster;
  Put16(&s[0x0E], 1);
  s[0x10] = g.fats;
  Put16(&s[0x11], g.root_entries);
  Put16(&s[0x13], g.total_sectors <= 0xFFFF ? g.total_sectors : 0);
  s[0x15] = g.media;
  Put16(&s[0x16], g.sectors_per_fat);
  Put16(&s[0x18], g.sectors_per_track);
  Put16(&s[0x1A], g.heads);
  Put32(&s[0x1C], g.hidden);
  Put32(&s[0x20], g.total_sectors > 0xFFFF ? g.total_sectors : 0);
  s[0x24] = g.fat12 ? 0x00 : 0x80;
  s[0x26] = 0x29;
  Put32(&s[0x27], 0x1994'0301);
  memcpy(&s[0x2B], "NO NAME    ", 11);
  memcpy(&s[0x36], g.fat12 ? "FAT12   " : "FAT16   ", 8);
  s[0x1FE] = 0x55, s[0x1FF] = 0xAA;
  return s;
}

void Fail(CLIENT_REGS* r, WORD code) {
  r->AX = code;
  r->SetCarry(true);
}

}  // namespace

void DefaultInt25(CLIENT_REGS* r) {
  int drive = r->AL();
  uint32_t first, count, buffer;
  if (r->CX == 0xFFFF) {
    const uint8_t* packet = V86Ptr(Linear(r->DS, r->BX), 10);
    if (!packet) return Fail(r, kBadRequest);
    first = Get32(packet);
    count = Get16(packet + 4);
    buffer = Linear(WORD(Get16(packet + 8)), WORD(Get16(packet + 6)));
  } else {
    first = r->DX;
    count = r->CX;
    buffer = Linear(r->DS, r->BX);
  }
  std::optional<Geometry> g = GeometryOf(drive);
  if (!g) return Fail(r, kUnknownUnit);
  if (count == 0 || first >= g->total_sectors || count > g->total_sectors - first) return Fail(r, kSectorNotFound);
  uint8_t* out = count <= 0x80 ? V86Ptr(buffer, count * kSectorSize) : nullptr;
  if (!out) return Fail(r, kBadRequest);
  memset(out, 0, count * kSectorSize);
  if (first == 0) {
    std::array<uint8_t, kSectorSize> boot = BootSector(*g);
    memcpy(out, boot.data(), boot.size());
  }
  r->SetCarry(false);
}

}  // namespace win16::dos

// Finding and calling the NFS client device.
#include "nfs_device.h"

#include <cstring>

#include "win/dos.h"
#include "windows.h"
#include "wn_codes.h"

namespace {

DWORD nfs_entry = 0;  // the driver's data: 0 = no device

}  // namespace

void FindNfsDevice() {
  DOSREGS r{};
  r.AX = 0x1684;
  r.BX = NFSDEV_DEVICE_ID;
  r.ES = 0;
  r.DI = 0;
  Int2F(&r);
  nfs_entry = DWORD(r.ES) << 16 | r.DI;
}

bool NfsDevicePresent() { return nfs_entry != 0; }

WORD CallNfs(DWORD function, void* request, WORD size) {
  if (!nfs_entry) return WN_DEVICE_NOT_PRESENT;
  if (!request || size == 0) return WN_BAD_POINTER;
  DOSBUFFER block{};
  if (!DosAllocBuffer(size, &block)) return WN_OUT_OF_MEMORY;
  memcpy(block.ptr, request, size);
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  // Stack words nearest the return address first: the function code (low,
  // high), then the request's far address (offset, segment).
  const WORD args[] = {LOWORD(function), HIWORD(function), block.offset, block.segment};
  DOSREGS r{};
  BOOL called = DosCallEntry(nfs_entry, &r, args, 4);
  SetCursor(previous);
  memcpy(request, block.ptr, size);
  memset(block.ptr, 0, size);  // a password leaves no copy behind
  DosFreeBuffer(&block);
  return called ? r.AX : WN_DEVICE_NOT_PRESENT;
}

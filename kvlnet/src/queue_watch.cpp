// Watching print queues for the spooler and handing out queue data. No queue
// ever reports jobs: the spooler is told every 30 s to look again.
#include <cstring>

#include "lpr_paths.h"
#include "nfs_connect.h"
#include "nfs_device.h"
#include "port_jobs.h"
#include "win/kernel.h"
#include "win/user.h"
#include "wnet_exports.h"
#include "wn_codes.h"

namespace {

constexpr UINT kWatchIntervalMs = 30000;

// One timer and one window serve all watched ports; count goes up and down together with the
// ports' kPortWatched flags.
struct QueueWatch {
  HWND window;
  int count;
  UINT timer;
};
QueueWatch watch;  // the driver's data
// Nonzero while a caller holds a locked block. Answers through no_block_queue leave it 0, as there
// is nothing to free.
HGLOBAL held_block = 0;
QUEUESTRUCT no_block_queue = {0, 0, 0, 0, 1};

}  // namespace

void _TIMERPROC(HWND, UINT, UINT, DWORD) {
  if (watch.count != 0) PostMessage(watch.window, SP_QUEUECHANGED, 0xFFFF, LPARAM(0xFFFFFFFF));
}

WORD WNETWATCHQUEUE(HWND hwnd, LPSTR local, LPSTR, WORD) {
  // The latest call's window replaces the one before, for the other watched ports too.
  watch.window = hwnd;
  PortJob* job = LookupPortJob(local);
  if (!job) return WN_BAD_QUEUE;
  if (job->flags & kPortWatched) return WN_ALREADY_LOCKED;
  // Only the first watched port starts the timer. If that fails, count and flag are still
  // untouched and the call can be repeated.
  if (watch.count == 0) {
    watch.timer = SetTimer(0, 0, kWatchIntervalMs, &_TIMERPROC);
    if (!watch.timer) return WN_WINDOWS_ERROR;
  }
  ++watch.count;
  job->flags |= kPortWatched;
  return WN_SUCCESS;
}

WORD WNETUNWATCHQUEUE(LPSTR local) {
  PortJob* job = LookupPortJob(local);
  if (!job) return WN_BAD_QUEUE;
  // Leaving here for an unwatched port keeps count from dropping below the number of flagged
  // ports.
  if (!(job->flags & kPortWatched)) return WN_ALREADY_LOCKED;
  job->flags &= BYTE(~kPortWatched);
  if (--watch.count == 0) {
    UINT timer = watch.timer;
    watch.timer = 0;
    if (!KillTimer(0, timer)) return WN_WINDOWS_ERROR;
  }
  return WN_SUCCESS;
}

WORD WNETLOCKQUEUEDATA(LPSTR queue, LPSTR, QUEUESTRUCT** data) {
  // Only one block can be out at a time, since a single handle is kept for the unlock.
  if (held_block) return WN_ALREADY_LOCKED;
  if (!queue || !data) return WN_BAD_POINTER;
  char name[128];
  WORD size = sizeof name;
  if (WNETGETCONNECTION(queue, name, &size) == WN_SUCCESS && IsLprPath(name)) {
    *data = &no_block_queue;
    return WN_SUCCESS;
  }
  // Other queues are NFS printers of the NFS client device.
  NfsRequest printer{};
  bool found = false;
  // The record passed in belongs to the enumeration and ends with it, so the match is copied out;
  // returning false stops at the first match.
  ForEachNfsConnection([&](const NfsRequest& r) {
    found = r.type == kNfsPrinter && SameNfsLocalName(r.local, queue);
    if (found) printer = r;
    return !found;
  });
  if (!found) return WN_NOT_CONNECTED;
  if (!(printer.flags & kNfsFlagQueueData)) {
    *data = &no_block_queue;
    return WN_SUCCESS;
  }
  // The header, then the queue name just behind it.
  size_t name_length = strnlen(printer.local, sizeof printer.local - 1);
  // A local name of 5 characters such as "LPT1:" takes the header and 6 bytes, with its NUL.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(sizeof(QUEUESTRUCT) + name_length + 1));
  if (!block) return WN_OUT_OF_MEMORY;
  auto* queue_data = static_cast<QUEUESTRUCT*>(GlobalLock(block));
  if (!queue_data) {
    GlobalFree(block);
    return WN_OUT_OF_MEMORY;
  }
  *queue_data = QUEUESTRUCT{WORD(sizeof(QUEUESTRUCT)), 0, 0, 0, 1};
  char* queue_name = reinterpret_cast<char*>(queue_data + 1);
  memcpy(queue_name, printer.local, name_length);
  queue_name[name_length] = 0;
  // Set only once the block is filled, so a failure above does not block later calls. The block
  // stays locked, which keeps the caller's pointer valid until WNETUNLOCKQUEUEDATA.
  held_block = block;
  *data = queue_data;
  return WN_SUCCESS;
}

WORD WNETUNLOCKQUEUEDATA(LPSTR) {
  // Nothing held is still a success, because a lock answered with no_block_queue is unlocked
  // through here too.
  if (held_block) {
    GlobalUnlock(held_block);
    GlobalFree(held_block);
    held_block = 0;
  }
  return WN_SUCCESS;
}

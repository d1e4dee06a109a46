// The NFS client device (device id 333Ch), outside the driver: found once at
// start through INT 2Fh AX=1684h, and called with a function code and the
// far address of a request. The request block of connections (functions 1,
// 6, 7 and 9) is NfsRequest; the other functions' blocks are in win/nfsdev.h.
#pragma once

#include <cstddef>

#include "win/nfsdev.h"
#include "win/types.h"

#pragma pack(push, 1)
struct NfsRequest {
  char local[NFSREQ_LOCAL_SIZE];        // local device name; "A:" starts an enumeration
  char path[NFSREQ_PATH_SIZE];          // \\host\path
  char user[NFSREQ_USER_SIZE];
  char password[NFSREQ_PASSWORD_SIZE];  // empty: none
  DWORD address;                        // host IPv4 address, network order
  BYTE unused_156[2];
  BYTE retries;
  BYTE flags;  // kNfsFlag...
  BYTE lockd;  // always use rpc.lockd
  BYTE unused_161;
  WORD read_size;
  WORD write_size;
  WORD file_mode;  // permission bits of new files
  WORD dir_mode;   // permission bits of new directories
  WORD timeout;    // 500 for drives; printer time-out in seconds x 1000
  WORD task;       // the task of the print job using the printer
  DWORD reserved;  // 0 (printers)
  BYTE filter;     // 0 None, 1 Standard, 2 PostScript
  BYTE start_print;  // 0 Timer, 1 Exit, 2 Mount
  BYTE type;         // kNfsPrinter, kNfsDisk; 0 ends an enumeration
  BYTE unused_181;
};
#pragma pack(pop)

static_assert(sizeof(NfsRequest) == NFSREQ_SIZE);
static_assert(offsetof(NfsRequest, path) == NFSREQ_PATH);
static_assert(offsetof(NfsRequest, user) == NFSREQ_USER);
static_assert(offsetof(NfsRequest, password) == NFSREQ_PASSWORD);
static_assert(offsetof(NfsRequest, address) == NFSREQ_ADDRESS);
static_assert(offsetof(NfsRequest, retries) == NFSREQ_RETRIES);
static_assert(offsetof(NfsRequest, flags) == NFSREQ_FLAGS);
static_assert(offsetof(NfsRequest, lockd) == NFSREQ_LOCKD);
static_assert(offsetof(NfsRequest, read_size) == NFSREQ_READ_SIZE);
static_assert(offsetof(NfsRequest, write_size) == NFSREQ_WRITE_SIZE);
static_assert(offsetof(NfsRequest, file_mode) == NFSREQ_FILE_MODE);
static_assert(offsetof(NfsRequest, dir_mode) == NFSREQ_DIR_MODE);
static_assert(offsetof(NfsRequest, timeout) == NFSREQ_TIMEOUT);
static_assert(offsetof(NfsRequest, task) == NFSREQ_TASK);
static_assert(offsetof(NfsRequest, reserved) == NFSREQ_RESERVED);
static_assert(offsetof(NfsRequest, filter) == NFSREQ_FILTER);
static_assert(offsetof(NfsRequest, start_print) == NFSREQ_START_PRINT);
static_assert(offsetof(NfsRequest, type) == NFSREQ_TYPE);

constexpr BYTE kNfsFlagQueueData = 0x01;        // queue data for the print manager
constexpr BYTE kNfsFlagFileSharing = 0x02;
constexpr BYTE kNfsFlagCaseInsensitive = 0x04;
constexpr BYTE kNfsPrinter = 3;
constexpr BYTE kNfsDisk = 4;

// Looks for the device (INT 2Fh AX=1684h BX=333Ch) and keeps its entry
// point; done once when the driver loads.
void FindNfsDevice();
bool NfsDevicePresent();

// Calls the device with a function code and a request of size bytes, which
// is copied to conventional memory for the call and back after it. Without
// the device: WN_DEVICE_NOT_PRESENT at once; else 0 or the device's WN code
// (WN_NO_RESPONSE: the server did not answer), under the hourglass cursor.
WORD CallNfs(DWORD function, void* request, WORD size);
inline WORD CallNfs(DWORD function, NfsRequest* request) { return CallNfs(function, request, sizeof *request); }

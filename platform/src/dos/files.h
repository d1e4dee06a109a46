// The simulated DOS's file handle table, shared by the C run time's file
// calls, the Windows file calls (_lopen ...) and the INT 21h emulation.
//
// Handles are small numbers from 5 up (0-4 are DOS's standard devices), at
// most 255 in all, each over a host descriptor. Sharing modes are enforced
// between the opens of the session as DOS with SHARE does. A handle opened
// in text mode reads CR LF as LF and stops at Ctrl-Z, and writes LF as
// CR LF. Files a task leaves open are closed when it ends; a new session
// starts with an empty table. Errors are DOS error numbers.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "win/types.h"

namespace win16::dos {

class DriveBackend;

// Access (DOS open mode bits 0-2) and sharing (bits 4-6).
constexpr int kAccessRead = 0;
constexpr int kAccessWrite = 1;
constexpr int kAccessReadWrite = 2;
constexpr int kShareCompat = 0x00;
constexpr int kShareDenyAll = 0x10;
constexpr int kShareDenyWrite = 0x20;
constexpr int kShareDenyRead = 0x30;
constexpr int kShareDenyNone = 0x40;

struct OpenRequest {
  int access = kAccessRead;
  int share = kShareCompat;
  bool create = false;     // create when missing
  bool exclusive = false;  // with create: fail when it exists
  bool truncate = false;   // empty an existing file
  bool append = false;     // every write goes to the end
  bool text = false;
  bool read_only = false;  // a created file gets the read-only attribute
};

constexpr int kFirstHandle = 5;
constexpr int kHandleLimit = 255;  // handles 5 to 254

// The new handle, or -1 with the DOS error.
int OpenHandle(std::string_view dos_path, const OpenRequest& request, int* dos_error);
// As OpenHandle, for a host file that the layer itself chose (the file a
// printer port of WIN16.INI [ports] writes to).
int OpenHostHandle(std::string_view host_path, const OpenRequest& request, int* dos_error);
// A new handle over a file that a drive backend opened (drive_backend.h);
// the handle's calls go to the backend. -1 with the DOS error.
int OpenBackendFileHandle(std::shared_ptr<DriveBackend> backend, uint64_t file, const OpenRequest& request,
                          int* dos_error, uint64_t file_id = 0);
// True when an open handle on the backend's file file_id refuses this open
// by its sharing mode (or this open's mode refuses that one).
bool BackendFileConflicts(const DriveBackend* backend, uint64_t file_id, const OpenRequest& request);
// Closes every handle over files of this backend (it is going away).
void CloseBackendHandles(const DriveBackend* backend);
// Bytes read or written (in text mode counted in the caller's bytes), -1 on error.
long ReadHandle(int handle, void* buffer, size_t count, int* dos_error);
long WriteHandle(int handle, const void* buffer, size_t count, int* dos_error);
// The new position, -1 on error; origin 0 = start, 1 = current, 2 = end.
long SeekHandle(int handle, long offset, int origin, int* dos_error);
long HandleLength(int handle, int* dos_error);
// Cuts or extends the file at the current position (a DOS write of 0 bytes).
bool TruncateHandle(int handle, int* dos_error);
// 1 at the end of the file, 0 before it, -1 for a bad handle.
int HandleAtEnd(int handle, int* dos_error);
bool CloseHandle(int handle, int* dos_error);
// The host descriptor of a handle (for its times and size), -1 when not open.
int HostDescriptor(int handle);
// True when a handle of the session has this host file open.
bool HostFileIsOpen(dev_t device, ino_t inode);

}  // namespace win16::dos

// Drives that DOS serves through a backend instead of a host directory (a
// network drive of a redirector device). A device attaches a backend to a
// drive letter; from then on the file calls of the layer's DOS (open, read,
// write, seek, close, search, make and remove directories, delete, rename,
// status and free space) on that letter go to the backend, and its handles
// share the numbers of the DOS handle table.
//
// A backend sees paths as the DOS names below the drive's root, already
// split and freed of "." and ".."; a path without a leading backslash
// starts at the calling task's current directory of the drive. It lists 8.3 names only: a name of its own that is not a
// valid 8.3 name it shows under a stable alias. Its calls return 0 or a DOS
// error number.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/files.h"
#include "dos/paths.h"
#include "win/dosrt.h"

namespace win16::dos {

using BackendPath = std::vector<std::string>;

struct BackendStat {
  bool directory = false;
  bool read_only = false;
  uint64_t size = 0;
  int64_t mtime = 0;  // seconds since 1970
  uint64_t file_id = 0;  // the file's number on its backend, 0 = unknown
};

struct BackendEntry {
  std::string name;  // the 8.3 name (or its alias) as DOS lists it
  BackendStat stat;
};

class DriveBackend {
 public:
  virtual ~DriveBackend() = default;
  // Opens or creates a file; *file names it in the other calls.
  virtual int Open(const BackendPath& path, const OpenRequest& request, uint64_t* file) = 0;
  virtual int Read(uint64_t file, void* buffer, size_t count, size_t* done) = 0;
  virtual int Write(uint64_t file, const void* buffer, size_t count, size_t* done) = 0;
  // origin 0 = start, 1 = current, 2 = end.
  virtual int Seek(uint64_t file, int64_t offset, int origin, uint64_t* position) = 0;
  virtual int Length(uint64_t file, uint64_t* length) = 0;
  virtual int Truncate(uint64_t file) = 0;  // at the current position
  virtual int Close(uint64_t file) = 0;
  virtual int List(const BackendPath& directory, std::vector<BackendEntry>* entries) = 0;
  virtual int Stat(const BackendPath& path, BackendStat* stat) = 0;
  virtual int MakeDirectory(const BackendPath& path) = 0;
  virtual int RemoveDirectory(const BackendPath& path) = 0;
  virtual int Remove(const BackendPath& path) = 0;
  virtual int Rename(const BackendPath& from, const BackendPath& to) = 0;
  virtual int Space(uint64_t* total_bytes, uint64_t* free_bytes) = 0;
};

// Attaching replaces the drive's backend; detaching closes the handles still
// open on it (their numbers then fail with an invalid handle).
void AttachDriveBackend(int drive, std::shared_ptr<DriveBackend> backend);
void DetachDriveBackend(int drive);
std::shared_ptr<DriveBackend> DriveBackendOf(int drive);  // 0 = A; null when none

// ---- The DOS side's branches ---------------------------------------------------
// True when the DOS path names a drive letter that a backend serves.
bool IsBackendPath(std::string_view dos_path);
// A printer port ("LPT1") that a backend takes jobs for: its backend and the
// file name of a new job in its root.
struct BackendPort {
  std::shared_ptr<DriveBackend> backend;
  BackendPath job;
};
void AttachPortBackend(std::string_view port, std::shared_ptr<DriveBackend> backend);
void DetachPortBackend(std::string_view port);
std::optional<BackendPort> PortBackendOf(std::string_view port);

// The calls of the C run time and of INT 21h on a backend path, with their
// results as those calls give them (see win/dosrt.h).
int BackendOpenHandle(std::string_view dos_path, const OpenRequest& request, int* dos_error);
int BackendUnlink(const char* path);
int BackendRename(const char* oldname, const char* newname);
int BackendMkdir(const char* path);
int BackendRmdir(const char* path);
int BackendAccess(const char* path, int mode);
int BackendStatCall(const char* path, struct _stat* buffer);
int BackendChdir(const char* path);
// The calling task's current directory of a backend drive ("F:\DIR"), or nothing.
std::optional<std::string> BackendCurrentDirectory(int drive);
unsigned BackendFindFirst(const char* path, unsigned attributes, struct find_t* buffer);
// True when the search record belongs to a backend search.
bool IsBackendSearch(const struct find_t* buffer);
unsigned BackendFindNext(struct find_t* buffer);
// Free space of a backend drive (0 = A), nothing when it has no backend.
std::optional<DiskSpace> BackendDriveSpace(int drive);

}  // namespace win16::dos

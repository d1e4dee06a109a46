// The simulated DOS's drives and paths, as the rest of the layer sees them.
//
// Drive C: is the session root; further drives come from WIN16.INI
// [drives] ("D=/host/dir,cdrom"; kinds removable, fixed, remote, cdrom,
// ramdisk; a relative host directory is taken below the session root).
// Every task has a current drive and a current directory per drive; a task
// starts on C:\ with every drive at its root. A thread that is not a task
// uses one shared set.
//
// A DOS path ("C:\VANTREL\SPOOL\TEMP1", "..\x", "D:foo", forward or back
// slashes) becomes a host path component by component: an existing host
// entry whose name matches without regard to case is used (an exact match
// first, else the first in byte order); a name that does not exist yet is
// used as given, so new files and directories keep the caller's spelling.
// A host entry whose name is no DOS name is also found by its alias
// (dos/aliases.h); a new entry must have a DOS name (kErrorInvalidName).
// ".." never climbs above a drive's root: such a path is refused.
//
// Drive numbers here count from 0 (A:); errors are DOS error numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace win16::dos {

// DOS error numbers.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorTooManyOpenFiles = 4;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidHandle = 6;
constexpr int kErrorInvalidAccess = 12;
constexpr int kErrorInvalidDrive = 15;
constexpr int kErrorCurrentDirectory = 16;
constexpr int kErrorNotSameDevice = 17;
constexpr int kErrorNoMoreFiles = 18;
constexpr int kErrorSharingViolation = 32;
constexpr int kErrorDiskFull = 39;
constexpr int kErrorFileExists = 80;
// A new file or directory whose name is no DOS name: DOS refuses it as a
// path it cannot find.
constexpr int kErrorInvalidName = kErrorPathNotFound;

// The C run time's errno for a DOS error (ENOENT, EACCES, EMFILE, ...).
int ErrnoFromDosError(int dos_error);
// The DOS error for a host errno.
int DosErrorFromErrno(int host_errno);

// ---- Drives ----------------------------------------------------------------
enum class DriveKind { kRemovable = 2, kFixed = 3, kRemote = 4, kCdrom = 5, kRamdisk = 6 };

struct Drive {
  DriveKind kind = DriveKind::kFixed;
  std::string host_dir;  // without a trailing slash
  bool exists = false;   // the host directory is there
};

// The drive's entry, or nothing when the letter is not configured.
std::optional<Drive> DriveInfo(int drive);

struct DiskSpace {
  uint64_t total_bytes = 0;
  uint64_t free_bytes = 0;
};
std::optional<DiskSpace> DriveSpace(int drive);

// A CD-ROM drive takes no writes: no file is created, changed or removed.
bool DriveIsReadOnly(int drive);

// The calling task's current drive; SetCurrentDrive fails for a drive that
// is not configured or whose host directory is missing.
int CurrentDrive();
bool SetCurrentDrive(int drive);

// The current directory of the drive for the calling task as a full DOS
// path ("C:\" or "C:\VANTREL\SPOOL"); nothing for a drive that is not there.
std::optional<std::string> CurrentDirectory(int drive);
// Changes the current directory of the path's drive (not the current drive).
bool ChangeDirectory(std::string_view dos_path, int* dos_error);
// A task started by another begins with a copy of its starter's current
// drive and directories (as Windows' tasks do); without this call a task
// starts on C:\ with every drive at its root.
void InheritDirectories(HTASK parent, HTASK child);
// True when some task has this directory (full DOS path) as a current one.
bool IsSomeCurrentDirectory(std::string_view full_dos_path);

// ---- Paths -----------------------------------------------------------------
struct ResolvedPath {
  int drive = 0;
  std::string dos;    // full DOS path: existing components as the host spells them, or their
                      // aliases when that is no DOS name ("C:\VANTREL\x.txt", "C:\MYDO~1F2\x.txt")
  std::string host;   // host path
  std::string name;   // the last component as the host has it ("" for the root)
  bool exists = false;  // the last component exists on the host
  bool is_root = false;
};

// Resolves a DOS path for the calling task. Every component but the last
// must exist as a directory (else kErrorPathNotFound); the last may be new.
std::optional<ResolvedPath> Resolve(std::string_view dos_path, int* dos_error);
// Resolve(...).host.
std::optional<std::string> HostPath(std::string_view dos_path, int* dos_error);
// The DOS path of a host path below one of the drives (the longest drive
// directory that contains it), or nothing.
std::optional<std::string> DosFromHost(std::string_view host_path);

}  // namespace win16::dos

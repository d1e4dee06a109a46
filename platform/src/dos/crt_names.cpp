// The C run time's calls on names: delete, rename, directories, the current
// drive and directory, file status, access checks and free space. DOS's
// rules hold whoever the host user is: a read-only file is not written or
// deleted, an open file is not deleted or renamed, a directory must be
// empty to go, and a rename never replaces an existing file.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dos/aliases.h"
#include "dos/drive_backend.h"
#include "dos/files.h"
#include "dos/paths.h"
#include "kernel/ansi_case.h"
#include "win/dosrt.h"

using namespace win16::dos;

namespace {

// Carries out file and directory calls by name under DOS rules on top of host calls. Path calls
// first hand a backend path to its backend; other paths are resolved and checked before the host
// is asked to act, and failures are mapped through FailErrno. Existing serves the calls that need
// the entry to be there, and its host status feeds their later checks. The drive calls convert
// between the callers' numbers, where 1 is A, and the zero-based numbers used inside.
int FailErrno(int dos_error) {
  errno = ErrnoFromDosError(dos_error);
  return -1;
}

// Resolves a path that must exist; the host status goes to st.
std::optional<ResolvedPath> Existing(const char* path, struct stat* st, int* error) {
  if (!path) {
    *error = kErrorFileNotFound;
    return std::nullopt;
  }
  auto resolved = Resolve(path, error);
  if (!resolved) return std::nullopt;
  // stat follows links, so st describes a link's target, and a dangling link counts as not found.
  if (!resolved->exists || stat(resolved->host.c_str(), st) != 0) {
    *error = kErrorFileNotFound;
    return std::nullopt;
  }
  return resolved;
}

bool IsEmptyDirectory(const std::string& host) {
  DIR* d = opendir(host.c_str());
  // A directory that cannot be read counts as not empty, so _rmdir refuses it.
  if (!d) return false;
  bool empty = true;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(d);
  return empty;
}

std::string ParentOf(const std::string& dos) {
  size_t slash = dos.rfind('\\');
  // For C:\A\B the last backslash is at 4, giving C:\A; for C:\A it is at 2, and the result is the
  // root with its backslash kept.
  return slash <= 2 ? dos.substr(0, 3) : dos.substr(0, slash);
}

char* CopyOut(const std::string& text, char* buffer, int maxlen) {
  if (!buffer) {
    // Without a buffer a block is allocated for the caller to free, at least maxlen bytes and
    // large enough for the text, so a small maxlen fails only for a caller's own buffer.
    size_t size = std::max<size_t>(text.size() + 1, maxlen > 0 ? static_cast<size_t>(maxlen) : 0);
    buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (maxlen <= 0 || text.size() + 1 > static_cast<size_t>(maxlen)) {
    // The terminator counts: C:\WIN is six characters and needs maxlen 7.
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

bool IsExecutableName(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = win16::kernel::AnsiUpperString(name.substr(dot + 1));
  return ext == "EXE" || ext == "COM" || ext == "BAT";
}

}  // namespace

int _unlink(const char* path) {
  if (path && IsBackendPath(path)) return BackendUnlink(path);
  int error = 0;
  struct stat st;
  auto resolved = Existing(path, &st, &error);
  if (!resolved) return FailErrno(error);
  // The host would delete a write-protected file as long as its directory is writable, so the
  // checks must come before unlink.
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) || HostFileIsOpen(st.st_dev, st.st_ino) ||
      DriveIsReadOnly(resolved->drive))
    return FailErrno(kErrorAccessDenied);
  if (unlink(resolved->host.c_str()) != 0) return FailErrno(DosErrorFromErrno(errno));
  return 0;
}

int _rename(const char* oldname, const char* newname) {
  // The old name alone chooses the backend, which gets newname as it came, even null.
  if (oldname && IsBackendPath(oldname)) return BackendRename(oldname, newname);
  int error = 0;
  struct stat st;
  auto from = Existing(oldname, &st, &error);
  if (!from) return FailErrno(error);
  if (!newname) return FailErrno(kErrorFileNotFound);
  auto to = Resolve(newname, &error);
  if (!to) return FailErrno(error);
  if (to->drive != from->drive) return FailErrno(kErrorNotSameDevice);
  if (from->is_root || to->is_root || DriveIsReadOnly(from->drive)) return FailErrno(kErrorAccessDenied);
  // A new spelling of the same name is a rename, not a clash.
  bool same_entry = to->exists && win16::kernel::AnsiEqualNoCase(to->dos, from->dos);
  // rename on the host would replace an existing file without asking, so the clash must be caught
  // here.
  if (to->exists && !same_entry) return FailErrno(kErrorAccessDenied);
  if (S_ISREG(st.st_mode) && HostFileIsOpen(st.st_dev, st.st_ino)) return FailErrno(kErrorAccessDenied);
  // A directory keeps its parent: DOS renames it but does not move it.
  if (S_ISDIR(st.st_mode) && !win16::kernel::AnsiEqualNoCase(ParentOf(from->dos), ParentOf(to->dos)))
    return FailErrno(kErrorAccessDenied);
  // The caller's spelling of the last component, without DOS's final dots:
  std::string_view spelled = newname;
  // The colon is a separator too, so C:NEW.TXT leaves NEW.TXT.
  size_t cut = spelled.find_last_of("\\/:");
  if (cut != std::string_view::npos) spelled.remove_prefix(cut + 1);
  while (!spelled.empty() && spelled.back() == '.') spelled.remove_suffix(1);
  // the new name, as DOS takes it.
  auto taken = DosTakes(spelled);
  if (!taken) return FailErrno(kErrorInvalidName);
  std::string target = to->host;
  // to->host already names the existing entry, and renaming it to itself would do nothing. Only
  // the directory part is kept: /d/readme.txt with the new spelling README.TXT becomes
  // /d/README.TXT.
  if (same_entry) target = target.substr(0, target.rfind('/') + 1) + *taken;
  if (rename(from->host.c_str(), target.c_str()) != 0) return FailErrno(DosErrorFromErrno(errno));
  return 0;
}

int _mkdir(const char* path) {
  if (!path) return FailErrno(kErrorPathNotFound);
  if (IsBackendPath(path)) return BackendMkdir(path);
  int error = 0;
  auto resolved = Resolve(path, &error);
  // A failed lookup is reported here as a missing path, not as a missing file.
  if (!resolved) return FailErrno(error == kErrorFileNotFound ? kErrorPathNotFound : error);
  if (resolved->exists || resolved->is_root || DriveIsReadOnly(resolved->drive)) return FailErrno(kErrorAccessDenied);
  if (!IsDosName(resolved->name)) return FailErrno(kErrorInvalidName);
  if (mkdir(resolved->host.c_str(), 0777) != 0) return FailErrno(DosErrorFromErrno(errno));
  return 0;
}

int _rmdir(const char* path) {
  if (path && IsBackendPath(path)) return BackendRmdir(path);
  int error = 0;
  struct stat st;
  auto resolved = Existing(path, &st, &error);
  if (!resolved) return FailErrno(error);
  if (resolved->is_root || !S_ISDIR(st.st_mode) || !IsEmptyDirectory(resolved->host) || DriveIsReadOnly(resolved->drive) ||
      IsSomeCurrentDirectory(resolved->dos))
    return FailErrno(kErrorAccessDenied);
  if (rmdir(resolved->host.c_str()) != 0) return FailErrno(DosErrorFromErrno(errno));
  return 0;
}

int _chdir(const char* path) {
  if (path && IsBackendPath(path)) return BackendChdir(path);
  int error = 0;
  // A null path fails with error still at 0, so path not found stands in for it.
  if (!path || !ChangeDirectory(path, &error)) return FailErrno(error ? error : kErrorPathNotFound);
  return 0;
}

char* _getcwd(char* buffer, int maxlen) { return _getdcwd(0, buffer, maxlen); }

char* _getdcwd(int drive, char* buffer, int maxlen) {
  // 0 asks for the current drive; 3, drive C, becomes index 2.
  int d = drive == 0 ? CurrentDrive() : drive - 1;
  if (auto dir = BackendCurrentDirectory(d)) return CopyOut(*dir, buffer, maxlen);
  auto info = DriveInfo(d);
  auto dir = CurrentDirectory(d);
  if (!info || !info->exists || !dir) {
    errno = EACCES;
    return nullptr;
  }
  return CopyOut(*dir, buffer, maxlen);
}

int _getdrive() { return CurrentDrive() + 1; }

int _chdrive(int drive) {
  // The range test comes first, so SetCurrentDrive is given 0 to 25 only.
  if (drive < 1 || drive > 26 || !SetCurrentDrive(drive - 1)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

int _access(const char* path, int mode) {
  if (mode != 0 && mode != 2 && mode != 4 && mode != 6) {
    errno = EINVAL;
    return -1;
  }
  if (path && IsBackendPath(path)) return BackendAccess(path, mode);
  int error = 0;
  struct stat st;
  auto resolved = Existing(path, &st, &error);
  if (!resolved) return FailErrno(error);
  // Only the write bit of mode is tested: an existing entry passes modes 0 and 4.
  if ((mode & 2) && (!(st.st_mode & S_IWUSR) || DriveIsReadOnly(resolved->drive))) return FailErrno(kErrorAccessDenied);
  return 0;
}

int _stat(const char* path, struct _stat* buffer) {
  int error = 0;
  struct stat st;
  if (!buffer) return FailErrno(kErrorInvalidAccess);
  // Wildcards are turned away before either the backend or Resolve sees them.
  if (path && std::strpbrk(path, "*?")) return FailErrno(kErrorFileNotFound);
  if (path && IsBackendPath(path)) return BackendStatCall(path, buffer);
  auto resolved = Existing(path, &st, &error);
  if (!resolved) return FailErrno(error);
  std::memset(buffer, 0, sizeof *buffer);
  unsigned short mode = _S_IREAD;
  if (S_ISDIR(st.st_mode)) {
    // The size of a directory stays 0 from the memset.
    mode |= _S_IFDIR | _S_IEXEC | _S_IWRITE;
  } else {
    mode |= _S_IFREG;
    if ((st.st_mode & S_IWUSR) && !DriveIsReadOnly(resolved->drive)) mode |= _S_IWRITE;
    if (IsExecutableName(resolved->name)) mode |= _S_IEXEC;
    buffer->st_size = static_cast<LONG>(std::min<off_t>(st.st_size, 0x7FFFFFFF));
  }
  buffer->st_mode = mode;
  buffer->st_dev = buffer->st_rdev = static_cast<unsigned short>(resolved->drive);
  buffer->st_nlink = 1;
  // All three times carry the host's modification time in whole seconds.
  buffer->st_atime = buffer->st_mtime = buffer->st_ctime = static_cast<LONG>(st.st_mtim.tv_sec);
  return 0;
}

// Clusters of 32 KB counted up to 65535, as DOS reports a large drive.
unsigned _dos_getdiskfree(unsigned drive, struct diskfree_t* diskspace) {
  int d = drive == 0 ? CurrentDrive() : static_cast<int>(drive) - 1;
  auto space = DriveBackendOf(d) ? BackendDriveSpace(d) : DriveSpace(d);
  // The failure comes back as a DOS error code, not as -1, with errno set as well.
  if (!diskspace || !space) {
    errno = EINVAL;
    return kErrorInvalidDrive;
  }
  constexpr uint64_t kCluster = 64 * 512;
  // Partial clusters are dropped: 1,000,000 bytes are 30 clusters of 32,768. The cap makes
  // anything from 65,535 clusters up show as 2,147,450,880 bytes.
  auto clusters = [](uint64_t bytes) { return static_cast<unsigned>(std::min<uint64_t>(bytes / kCluster, 0xFFFF)); };
  diskspace->total_clusters = clusters(space->total_bytes);
  diskspace->avail_clusters = clusters(space->free_bytes);
  diskspace->sectors_per_cluster = 64;
  diskspace->bytes_per_sector = 512;
  return 0;
}

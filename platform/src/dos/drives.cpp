// The drive table and each task's current drive and directories. The table
// is read from WIN16.INI [drives] when a session starts (and on first use);
// the task entries go when their task ends.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <array>
#include <cerrno>
#include <map>
#include <mutex>

#include "core/core.h"
#include "dos/drive_backend.h"
#include "dos/paths.h"
#include "dos/task_dirs.h"
#include "kernel/ansi_case.h"
#include "kernel/profile_file.h"
#include "win/kernel.h"

namespace win16::dos {
namespace {

// Keeps the table of drives that map to host directories, and for each task a current drive and a
// directory on each drive. Public calls enter through Locked, which brings the table up to date
// and returns the held lock; helpers that take a DriveState expect it to be held. The mutex is not
// recursive, so public calls that build on others, such as DriveSpace on DriveInfo, do not lock
// themselves. The end of the file translates between DOS and host errors and answers GetDriveType.
constexpr int kDriveC = 2;

// A new task starts on C with each drive at its root, since an empty list means the root.
struct TaskDirs {
  int drive = kDriveC;
  std::array<std::vector<std::string>, 26> dirs;  // components below each root
};

// The mutex guards the rest. dirty starts as true, so the first use reads the table even if no
// session start was seen.
struct DriveState {
  std::mutex mutex;
  bool dirty = true;
  std::string root;  // the session root the table was read for
  std::array<std::optional<Drive>, 26> drives;
  std::map<HTASK, TaskDirs> tasks;
};

DriveState& State() {
  static DriveState state;
  return state;
}

// Just marks the table; the reading waits for the next call of Locked.
void OnSessionStart() {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().dirty = true;
}

void OnTaskExit(HTASK task) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().tasks.erase(task);
}

void RegisterHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    core::AddSessionHooks(&OnSessionStart, nullptr);
    core::AddTaskExitHook(&OnTaskExit);
  });
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps a lone "/", so the host root does not become an empty path.
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::optional<DriveKind> KindOf(std::string_view word) {
  static const std::pair<const char*, DriveKind> kKinds[] = {
      {"removable", DriveKind::kRemovable}, {"fixed", DriveKind::kFixed},   {"remote", DriveKind::kRemote},
      {"cdrom", DriveKind::kCdrom},         {"ramdisk", DriveKind::kRamdisk},
  };
  for (const auto& [name, kind] : kKinds) {
    if (kernel::AnsiEqualNoCase(word, name)) return kind;
  }
  return std::nullopt;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Caller holds the state's mutex.
void Reload(DriveState& s, const std::string& root) {
  // The tasks go as well, since their directories belong to the old table. dirty is cleared before
  // the early returns, so an empty root or an unreadable WIN16.INI is not tried again on each
  // call.
  s.drives.fill(std::nullopt);
  s.tasks.clear();
  s.root = root;
  s.dirty = false;
  if (root.empty()) return;
  // C is the session root whatever the file says; an entry for C is skipped below. Without a
  // readable file it is the only drive.
  s.drives[kDriveC] = Drive{DriveKind::kFixed, WithoutTrailingSlash(root), IsDirectory(root)};
  profile::Document doc;
  if (!profile::Read(core::HostWin16Ini(), &doc)) return;
  for (const auto& [key, value] : profile::Entries(doc, "drives")) {
    std::string_view letter = key;
    if (letter.size() == 2 && letter[1] == ':') letter.remove_suffix(1);
    if (letter.size() != 1) continue;
    char c = static_cast<char>(kernel::AnsiToUpperChar(static_cast<unsigned char>(letter[0])));
    if (c < 'A' || c > 'Z' || c == 'C') continue;
    std::string_view spec = value;
    DriveKind kind = DriveKind::kFixed;
    // Splits at the last comma: "data,old,cdrom" is directory "data,old" of kind cdrom. A
    // directory with a comma therefore needs its kind spelled out, as "data,old" alone would take
    // "old" for the kind and be left out.
    if (size_t comma = spec.rfind(','); comma != std::string_view::npos) {
      auto k = KindOf(Trim(spec.substr(comma + 1)));
      if (!k) continue;  // an unknown kind leaves the drive out rather than guess
      kind = *k;
      spec = spec.substr(0, comma);
    }
    std::string dir(Trim(spec));
    if (dir.empty()) continue;
    // Relative directories lie below the session root: with root "/srv/w", "cd" becomes
    // "/srv/w/cd".
    if (dir[0] != '/') dir = WithoutTrailingSlash(root) + "/" + dir;
    dir = WithoutTrailingSlash(dir);
    s.drives[c - 'A'] = Drive{kind, dir, IsDirectory(dir)};
  }
}

// Locks the state, brought up to date with the session.
std::unique_lock<std::mutex> Locked() {
  RegisterHooks();
  DriveState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  const std::string& root = core::HostRoot();
  // The comparison also catches a root that changed without a session start. Callers must keep the
  // returned lock in a variable for as long as they use the state.
  if (s.dirty || s.root != root) Reload(s, root);
  return lock;
}

// Creates the entry of a task not seen before, with the defaults of TaskDirs.
TaskDirs& Dirs(DriveState& s) { return s.tasks[core::CurrentTask()]; }

std::optional<Drive> Usable(DriveState& s, int drive) {
  if (drive < 0 || drive >= 26 || !s.drives[drive]) return std::nullopt;
  Drive d = *s.drives[drive];
  // Checked on each call, as a host directory can appear or vanish after the table was read. The
  // result is a copy, good after the lock is released.
  d.exists = IsDirectory(d.host_dir);
  return d;
}

std::string Join(int drive, const std::vector<std::string>& components) {
  std::string path(1, static_cast<char>('A' + drive));
  path += ":\\";
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) path += '\\';
    path += components[i];
  }
  return path;
}

}  // namespace

// Internal to the DOS side: the current directory components of a drive.
std::optional<std::vector<std::string>> CurrentComponents(int drive) {
  auto lock = Locked();
  if (!Usable(State(), drive)) return std::nullopt;
  return Dirs(State()).dirs[drive];
}

// Checks neither the range nor that the directory exists: the caller must pass a drive from 0 to
// 25 and components it has already verified.
void SetCurrentComponents(int drive, std::vector<std::string> components) {
  auto lock = Locked();
  Dirs(State()).dirs[drive] = std::move(components);
}

std::optional<Drive> DriveInfo(int drive) {
  auto lock = Locked();
  return Usable(State(), drive);
}

// Nothing when the drive is missing or its directory cannot be queried. statvfs runs after
// DriveInfo has released the lock, so a slow disk does not hold up other drive calls.
std::optional<DiskSpace> DriveSpace(int drive) {
  auto info = DriveInfo(drive);
  if (!info || !info->exists) return std::nullopt;
  struct statvfs vfs;
  if (statvfs(info->host_dir.c_str(), &vfs) != 0) return std::nullopt;
  DiskSpace space;
  space.total_bytes = uint64_t(vfs.f_blocks) * vfs.f_frsize;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes. A CD-ROM reports none, in line with DriveIsReadOnly.
  space.free_bytes = info->kind == DriveKind::kCdrom ? 0 : uint64_t(vfs.f_bavail) * vfs.f_frsize;
  return space;
}

bool DriveIsReadOnly(int drive) {
  auto info = DriveInfo(drive);
  return info && info->kind == DriveKind::kCdrom;
}

int CurrentDrive() {
  auto lock = Locked();
  return Dirs(State()).drive;
}

// A drive whose host directory is gone is refused, and the task stays on its old drive.
bool SetCurrentDrive(int drive) {
  auto lock = Locked();
  auto d = Usable(State(), drive);
  if (!d || !d->exists) return false;
  Dirs(State()).drive = drive;
  return true;
}

std::optional<std::string> CurrentDirectory(int drive) {
  auto components = CurrentComponents(drive);
  if (!components) return std::nullopt;
  return Join(drive, *components);
}

// The child gets a copy, so later changes in either task do not reach the other. A parent without
// an entry gives the defaults.
void InheritDirectories(HTASK parent, HTASK child) {
  auto lock = Locked();
  auto it = State().tasks.find(parent);
  State().tasks[child] = it != State().tasks.end() ? it->second : TaskDirs{};
}

bool IsSomeCurrentDirectory(std::string_view full_dos_path) {
  auto lock = Locked();
  for (const auto& [task, dirs] : State().tasks) {
    for (int d = 0; d < 26; ++d) {
      // Looks at all tasks, not just the caller's. Drives at their root are skipped, so a root
      // path never counts.
      if (!dirs.dirs[d].empty() && kernel::AnsiEqualNoCase(Join(d, dirs.dirs[d]), full_dos_path)) return true;
    }
  }
  return false;
}

// Picks the drive with the longest matching directory. With C at "/srv/w" and D at "/srv/w/cd",
// "/srv/w/cd/GAME/A.EXE" becomes "D:\GAME\A.EXE". Names are taken over as they are, without a
// change to 8.3 form.
std::optional<std::string> DosFromHost(std::string_view host_path) {
  auto lock = Locked();
  int best = -1;
  size_t best_len = 0;
  for (int d = 0; d < 26; ++d) {
    const auto& drive = State().drives[d];
    if (!drive) continue;
    const std::string& dir = drive->host_dir;
    // The match must end at a slash or at the end of the path, or "/srv/w2" would count as inside
    // "/srv/w". "/" already ends in a slash and needs no such test.
    bool inside = host_path.substr(0, dir.size()) == dir &&
                  (host_path.size() == dir.size() || host_path[dir.size()] == '/' || dir == "/");
    // Between drives on the same directory the lower letter wins.
    if (inside && (best < 0 || dir.size() > best_len)) {
      best = d;
      best_len = dir.size();
    }
  }
  if (best < 0) return std::nullopt;
  std::vector<std::string> components;
  std::string_view rest = host_path.substr(best_len);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!part.empty()) components.emplace_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return Join(best, components);
}

// Several DOS errors share one errno, so the way back through DosErrorFromErrno can differ: path
// not found becomes ENOENT and returns as file not found. Errors not listed, such as a sharing
// violation, become EACCES.
int ErrnoFromDosError(int dos_error) {
  switch (dos_error) {
    case 0: return 0;
    case kErrorFileNotFound:
    case kErrorPathNotFound:
    case kErrorNoMoreFiles:
    case kErrorInvalidDrive: return ENOENT;
    case kErrorTooManyOpenFiles: return EMFILE;
    case kErrorInvalidHandle: return EBADF;
    case kErrorInvalidAccess: return EINVAL;
    case kErrorNotSameDevice: return EXDEV;
    case kErrorDiskFull: return ENOSPC;
    case kErrorFileExists: return EEXIST;
    default: return EACCES;
  }
}

int DosErrorFromErrno(int host_errno) {
  switch (host_errno) {
    case 0: return 0;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case EBADF: return kErrorInvalidHandle;
    case EINVAL: return kErrorInvalidAccess;
    case EXDEV: return kErrorNotSameDevice;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case EEXIST: return kErrorFileExists;
    default: return kErrorAccessDenied;
  }
}

}  // namespace win16::dos

// Backends are asked first, so one attached to a letter hides a host drive there. 0 means no such
// drive or a missing host directory. A CD-ROM is reported as remote and a RAM disk, through the
// default, as fixed.
UINT GetDriveType(int nDrive) {
  if (win16::dos::DriveBackendOf(nDrive)) return DRIVE_REMOTE;
  auto info = win16::dos::DriveInfo(nDrive);
  if (!info || !info->exists) return 0;
  switch (info->kind) {
    case win16::dos::DriveKind::kRemovable: return DRIVE_REMOVABLE;
    case win16::dos::DriveKind::kRemote:
    case win16::dos::DriveKind::kCdrom: return DRIVE_REMOTE;
    default: return DRIVE_FIXED;
  }
}

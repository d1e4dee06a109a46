// The drives and printer ports served by backends, and DOS's file calls on
// them; see drive_backend.h.
#include "dos/drive_backend.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

#include "core/core.h"
#include "dos/paths.h"
#include "kernel/ansi_case.h"

namespace win16::dos {
namespace {

// Maps drive letters and printer port names to backends and carries out DOS file calls on them. A
// path call goes through Parse, which picks the backend and turns the DOS path into names below
// the root, then calls the backend and turns its DOS error into the result its caller expects.
// Backends, current directories and unfinished searches share one registry under one non-recursive
// mutex. Helpers such as DriveBackendOf and Parse take that mutex themselves, so they must run
// before a caller locks it. BackendFindFirst must fill a search record before BackendFindNext can
// go on with it.
constexpr size_t kMaxPath = 259;
// Bounds the lists left behind by programs that start searches and never run them to the end.
constexpr size_t kMaxSearches = 64;
constexpr char kSearchMagic[4] = {'B', 'K', 'D', '1'};

// The lock guards all the other fields. A search list holds just the entries not yet handed out,
// and a task and drive without an entry in current stand at the root.
struct Registry {
  std::mutex lock;
  std::array<std::shared_ptr<DriveBackend>, 26> drives;
  std::map<std::string, std::shared_ptr<DriveBackend>> ports;  // "LPT1"
  uint32_t next_search = 1;
  std::map<uint32_t, std::vector<find_t>> searches;
  std::map<std::pair<HTASK, int>, BackendPath> current;  // by task and drive
};

Registry& State() {
  static Registry registry;
  return registry;
}

// Makes "lpt1:" and "LPT1" the same key. Attach and lookup must both go through here, or a port
// attached in one spelling is not found in another.
std::string PortKey(std::string_view port) {
  std::string key(port);
  if (!key.empty() && key.back() == ':') key.pop_back();
  return kernel::AnsiUpperString(key);
}

int FailErrno(int dos_error) {
  errno = ErrnoFromDosError(dos_error);
  return -1;
}

bool IsSlash(char c) { return c == '\\' || c == '/'; }

bool IsBadNameChar(unsigned char c) {
  return c < 0x20 || c == '"' || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == ':';
}

// Gives 0 for A to 25 for Z, and -1 without a drive letter. DriveBackendOf takes -1 and answers
// null, so callers need no test of their own.
int DriveOfPath(std::string_view dos_path) {
  if (dos_path.size() < 2 || dos_path[1] != ':') return -1;
  unsigned char letter = kernel::AnsiToUpperChar(static_cast<unsigned char>(dos_path[0]));
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

struct Parsed {
  std::shared_ptr<DriveBackend> backend;
  int drive = 0;
  BackendPath path;
};

// A backend path: the drive letter, then the names below the root (the
// root is the current directory of a backend drive).
std::optional<Parsed> Parse(std::string_view dos_path, int* error) {
  *error = kErrorPathNotFound;
  if (dos_path.size() > kMaxPath || dos_path.find('\0') != std::string_view::npos) return std::nullopt;
  // The lookup locks the registry, so it has to come before the guard further down. A backend
  // found here also proves that the path has at least two characters, which substr(2) relies on.
  int drive = DriveOfPath(dos_path);
  std::shared_ptr<DriveBackend> backend = DriveBackendOf(drive);
  if (!backend) {
    *error = kErrorInvalidDrive;
    return std::nullopt;
  }
  Parsed out{backend, drive, {}};
  std::string_view rest = dos_path.substr(2);
  // With task directory {A} on F, "F:B" becomes {A, B}, while "F:\B" becomes {B}. "F:" alone gives
  // the current directory itself.
  if (rest.empty() || !IsSlash(rest[0])) {
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().current.find({core::CurrentTask(), drive});
    if (it != State().current.end()) out.path = it->second;
  }
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSlash(rest[end])) ++end;
    std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    // True when nothing but slashes follow. A bad last name gives file not found and a bad name
    // before it path not found: "F:\A?" against "F:\A?\B".
    bool last = rest.find_first_not_of("\\/") == std::string_view::npos;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // A step above the root fails with the path error set at the start; it is not held at the
      // root.
      if (out.path.empty()) return std::nullopt;
      out.path.pop_back();
      continue;
    }
    while (!component.empty() && component.back() == '.') component.remove_suffix(1);
    // Trailing dots are gone by now, so "NAME." passes as "NAME" and "..." is left empty and
    // fails. Wildcards fail here too, which is why BackendFindFirst cuts off its pattern before
    // parsing.
    if (component.empty() || std::any_of(component.begin(), component.end(),
                                         [](char c) { return IsBadNameChar(static_cast<unsigned char>(c)); })) {
      *error = last ? kErrorFileNotFound : kErrorPathNotFound;
      return std::nullopt;
    }
    out.path.emplace_back(component);
  }
  *error = 0;
  return out;
}

// ---- Directory search -------------------------------------------------------------
using Name83 = std::array<char, 11>;

Name83 Spread(std::string_view name, bool pattern) {
  Name83 out;
  out.fill(' ');
  // The two dot entries would otherwise be split at their first dot and lose their names.
  if (name == "." || name == "..") {
    std::memcpy(out.data(), name.data(), name.size());
    return out;
  }
  size_t dot = name.find('.');
  std::string_view parts[2] = {name.substr(0, dot), dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1)};
  const size_t offsets[2] = {0, 8}, lengths[2] = {8, 3};
  for (int p = 0; p < 2; ++p) {
    for (size_t i = 0; i < lengths[p] && i < parts[p].size(); ++i) {
      char c = parts[p][i];
      if (pattern && c == '*') {
        for (size_t j = i; j < lengths[p]; ++j) out[offsets[p] + j] = '?';
        break;
      }
      out[offsets[p] + i] = static_cast<char>(kernel::AnsiToUpperChar(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// '?' also matches the padding, so "A?.TXT" finds "A.TXT".
bool Matches(const Name83& pattern, const Name83& name) {
  for (size_t i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

// Packs local time into DOS words: hours, minutes and two-second steps in one, years since 1980,
// month and day in the other. 13:45:30 on 15 March 2024 gives 0x6DAF and 0x586F.
void DosTime(int64_t seconds, unsigned short* wr_time, unsigned short* wr_date) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and the DOS date cannot go below 1980, so earlier times become
  // midnight on 1 January 1980.
  if (tm.tm_year < 80) {
    *wr_time = 0;
    *wr_date = (1 << 5) | 1;
    return;
  }
  *wr_time = static_cast<unsigned short>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  *wr_date = static_cast<unsigned short>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

find_t FoundEntry(const std::string& name, const BackendStat& st) {
  find_t entry{};
  entry.attrib = st.directory ? _A_SUBDIR : _A_ARCH;
  if (st.read_only && !st.directory) entry.attrib |= _A_RDONLY;
  DosTime(st.mtime, &entry.wr_time, &entry.wr_date);
  // The size field is signed, so a file of 3 GB is listed as 0x7FFFFFFF bytes instead of a
  // negative number.
  entry.size = st.directory ? 0 : static_cast<LONG>(std::min<uint64_t>(st.size, 0x7FFFFFFF));
  size_t n = std::min(name.size(), sizeof entry.name - 1);
  std::memcpy(entry.name, name.data(), n);
  entry.name[n] = '\0';
  return entry;
}

// Hands an entry to the program and marks the record as ours: the magic in the first four reserved
// bytes, the search id in the next four. The marking has to follow the copy, which overwrites the
// whole record. The program must keep these bytes for the next call.
void Give(find_t* buffer, const find_t& entry, uint32_t id) {
  *buffer = entry;
  std::memset(buffer->reserved, 0, sizeof buffer->reserved);
  std::memcpy(buffer->reserved, kSearchMagic, sizeof kSearchMagic);
  std::memcpy(buffer->reserved + sizeof kSearchMagic, &id, sizeof id);
}

// Search calls return the DOS error itself and set errno to ENOENT whatever the error, unlike
// FailErrno, which returns -1 and translates the number.
unsigned FindFail(unsigned dos_error) {
  errno = ENOENT;
  return dos_error;
}

// Attached drives and ports outlast the session; just what its tasks built up is dropped.
void OnSessionEnd() {
  std::lock_guard<std::mutex> guard(State().lock);
  State().searches.clear();
  State().current.clear();
}

// Searches carry no task, so they stay until they are used up, pushed out or the session ends.
void OnTaskExit(HTASK task) {
  std::lock_guard<std::mutex> guard(State().lock);
  std::erase_if(State().current, [task](const auto& entry) { return entry.first.first == task; });
}

// Run by AttachDriveBackend before it locks. Current directories and searches need an attached
// drive, so the hooks are in place before there is anything to clear.
void RegisterHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    core::AddSessionHooks(nullptr, &OnSessionEnd);
    core::AddTaskExitHook(&OnTaskExit);
  });
}

}  // namespace

// A null backend detaches. The tasks' directories on the drive go too, since they name places in
// the old backend's tree.
void AttachDriveBackend(int drive, std::shared_ptr<DriveBackend> backend) {
  if (drive < 0 || drive >= 26) return;
  RegisterHooks();
  std::shared_ptr<DriveBackend> old;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    old = std::exchange(State().drives[drive], std::move(backend));
    std::erase_if(State().current, [drive](const auto& entry) { return entry.first.second == drive; });
  }
  // Done after the lock is released, so that code reached from here may look up drives without a
  // deadlock. The local pointer keeps the old backend alive until its handles are closed.
  if (old) CloseBackendHandles(old.get());
}

void DetachDriveBackend(int drive) { AttachDriveBackend(drive, nullptr); }

// The returned pointer shares ownership, so a call in progress keeps its backend even when the
// drive is detached meanwhile.
std::shared_ptr<DriveBackend> DriveBackendOf(int drive) {
  if (drive < 0 || drive >= 26) return nullptr;
  std::lock_guard<std::mutex> guard(State().lock);
  return State().drives[drive];
}

bool IsBackendPath(std::string_view dos_path) { return DriveBackendOf(DriveOfPath(dos_path)) != nullptr; }

void AttachPortBackend(std::string_view port, std::shared_ptr<DriveBackend> backend) {
  std::shared_ptr<DriveBackend> old;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    auto& slot = State().ports[PortKey(port)];
    old = std::exchange(slot, std::move(backend));
    // Tests the slot because backend has been moved from. Erasing the empty slot keeps the rule
    // that a port found in the map has a backend.
    if (!slot) State().ports.erase(PortKey(port));
  }
  if (old) CloseBackendHandles(old.get());
}

void DetachPortBackend(std::string_view port) { AttachPortBackend(port, nullptr); }

// A job is a new file JOBnnnnn.PRN in the root: the first number not taken.
std::optional<BackendPort> PortBackendOf(std::string_view port) {
  std::shared_ptr<DriveBackend> backend;
  {
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().ports.find(PortKey(port));
    if (it == State().ports.end()) return std::nullopt;
    backend = it->second;
  }
  std::vector<BackendEntry> entries;
  backend->List({}, &entries);
  // With JOB00001 and JOB00003 present the result is JOB00002. Five digits keep the name within
  // 8.3, and when all 99999 are taken there is no job.
  for (unsigned n = 1; n < 100000; ++n) {
    char name[16];
    snprintf(name, sizeof name, "JOB%05u.PRN", n);
    bool taken = std::any_of(entries.begin(), entries.end(),
                             [&](const BackendEntry& e) { return kernel::AnsiEqualNoCase(e.name, name); });
    if (!taken) return BackendPort{backend, {name}};
  }
  return std::nullopt;
}

// Returns a DOS handle, or -1 with the reason in dos_error, which may be null. The root has no
// file to open and is refused.
int BackendOpenHandle(std::string_view dos_path, const OpenRequest& request, int* dos_error) {
  int error = 0;
  auto parsed = Parse(dos_path, &error);
  if (!parsed) {
    if (dos_error) *dos_error = error;
    return -1;
  }
  if (parsed->path.empty()) {
    if (dos_error) *dos_error = kErrorAccessDenied;
    return -1;
  }
  // Sharing modes hold between the session's opens of one file, as with SHARE.
  BackendStat st;
  bool exists = parsed->backend->Stat(parsed->path, &st) == 0;
  // Has to come before Open, which may create or truncate: a refused open must leave the file as
  // it was.
  if (exists && BackendFileConflicts(parsed->backend.get(), st.file_id, request)) {
    if (dos_error) *dos_error = kErrorSharingViolation;
    return -1;
  }
  uint64_t file = 0;
  if (int e = parsed->backend->Open(parsed->path, request, &file)) {
    if (dos_error) *dos_error = e;
    return -1;
  }
  // A file just created had no id at the first look. It is fetched now so that later opens can be
  // checked against this one.
  if (!exists) parsed->backend->Stat(parsed->path, &st);
  return OpenBackendFileHandle(parsed->backend, file, request, dos_error, st.file_id);
}

// Looks at the file first, so that a directory or a read-only file is refused with access denied
// whatever the backend's Remove would do.
int BackendUnlink(const char* path) {
  int error = 0;
  auto parsed = Parse(path, &error);
  if (!parsed) return FailErrno(error);
  BackendStat st;
  if (parsed->path.empty()) return FailErrno(kErrorAccessDenied);
  if (int e = parsed->backend->Stat(parsed->path, &st)) return FailErrno(e);
  if (st.directory || st.read_only) return FailErrno(kErrorAccessDenied);
  if (int e = parsed->backend->Remove(parsed->path)) return FailErrno(e);
  return 0;
}

int BackendRename(const char* oldname, const char* newname) {
  int error = 0;
  auto from = Parse(oldname, &error);
  if (!from) return FailErrno(error);
  if (!newname) return FailErrno(kErrorFileNotFound);
  // A new name without a drive letter gives -1 and so also counts as another device; it is not
  // taken as relative to the old drive.
  if (DriveOfPath(newname) != from->drive) return FailErrno(kErrorNotSameDevice);
  auto to = Parse(newname, &error);
  if (!to) return FailErrno(error);
  // Both paths must have a name before the parents are cut off below, since end() - 1 is not valid
  // on an empty vector.
  if (from->path.empty() || to->path.empty()) return FailErrno(kErrorAccessDenied);
  BackendStat st;
  if (int e = from->backend->Stat(from->path, &st)) return FailErrno(e);
  BackendPath parent_from(from->path.begin(), from->path.end() - 1), parent_to(to->path.begin(), to->path.end() - 1);
  if (st.directory && parent_from.size() != parent_to.size()) return FailErrno(kErrorAccessDenied);
  if (int e = from->backend->Rename(from->path, to->path)) return FailErrno(e);
  return 0;
}

int BackendMkdir(const char* path) {
  int error = 0;
  auto parsed = Parse(path, &error);
  if (!parsed) return FailErrno(error == kErrorFileNotFound ? kErrorPathNotFound : error);
  if (parsed->path.empty()) return FailErrno(kErrorAccessDenied);
  if (int e = parsed->backend->MakeDirectory(parsed->path)) return FailErrno(e);
  return 0;
}

// Just the root is refused here. Any other condition is for the backend's RemoveDirectory, whose
// DOS error becomes errno.
int BackendRmdir(const char* path) {
  int error = 0;
  auto parsed = Parse(path, &error);
  if (!parsed) return FailErrno(error);
  if (parsed->path.empty()) return FailErrno(kErrorAccessDenied);
  if (int e = parsed->backend->RemoveDirectory(parsed->path)) return FailErrno(e);
  return 0;
}

int BackendAccess(const char* path, int mode) {
  int error = 0;
  auto parsed = Parse(path, &error);
  if (!parsed) return FailErrno(error);
  BackendStat st;
  // The root is not looked up on the backend: it counts as a directory that exists and can be
  // written.
  st.directory = true;
  if (!parsed->path.empty())
    if (int e = parsed->backend->Stat(parsed->path, &st)) return FailErrno(e);
  // Bit 2 of mode asks for write access; the other bits need no more than that the path exists.
  if ((mode & 2) && st.read_only) return FailErrno(kErrorAccessDenied);
  return 0;
}

// Directories always get the write bit, files just when they are not read-only. The one time the
// backend knows fills all three time fields, and the drive number stands in for the device.
int BackendStatCall(const char* path, struct _stat* buffer) {
  int error = 0;
  auto parsed = Parse(path, &error);
  if (!parsed) return FailErrno(error);
  BackendStat st;
  st.directory = true;
  if (!parsed->path.empty())
    if (int e = parsed->backend->Stat(parsed->path, &st)) return FailErrno(e);
  std::memset(buffer, 0, sizeof *buffer);
  unsigned short mode = _S_IREAD;
  if (st.directory) {
    mode |= _S_IFDIR | _S_IEXEC | _S_IWRITE;
  } else {
    mode |= _S_IFREG;
    if (!st.read_only) mode |= _S_IWRITE;
    buffer->st_size = static_cast<LONG>(std::min<uint64_t>(st.size, 0x7FFFFFFF));
  }
  buffer->st_mode = mode;
  buffer->st_dev = buffer->st_rdev = static_cast<unsigned short>(parsed->drive);
  buffer->st_nlink = 1;
  buffer->st_atime = buffer->st_mtime = buffer->st_ctime = static_cast<LONG>(st.mtime);
  return 0;
}

// Changes the calling task's directory on the named drive. The path is checked first and stored
// last, so a failed call leaves the old directory in force. The lock is taken late because Parse
// needs it.
int BackendChdir(const char* path) {
  int error = 0;
  auto parsed = Parse(path, &error);
  if (!parsed) return FailErrno(error == kErrorFileNotFound ? kErrorPathNotFound : error);
  if (!parsed->path.empty()) {
    BackendStat st;
    if (parsed->backend->Stat(parsed->path, &st) != 0 || !st.directory) return FailErrno(kErrorPathNotFound);
  }
  std::lock_guard<std::mutex> guard(State().lock);
  State().current[{core::CurrentTask(), parsed->drive}] = parsed->path;
  return 0;
}

std::optional<std::string> BackendCurrentDirectory(int drive) {
  if (!DriveBackendOf(drive)) return std::nullopt;
  std::string dir(1, static_cast<char>('A' + drive));
  dir += ":\\";
  std::lock_guard<std::mutex> guard(State().lock);
  auto it = State().current.find({core::CurrentTask(), drive});
  if (it == State().current.end()) return dir;
  for (size_t i = 0; i < it->second.size(); ++i) {
    // Separators go between names, so the root stays "F:\" and {A, B} gives "F:\A\B".
    if (i) dir.push_back('\\');
    dir.append(it->second[i]);
  }
  return dir;
}

// Takes a snapshot of the directory, filtered and sorted, returns the first entry and keeps the
// rest for BackendFindNext; later changes on the backend do not show. The path must start with a
// drive letter and colon, as IsBackendPath tests, for the split below to hold.
unsigned BackendFindFirst(const char* path, unsigned attributes, struct find_t* buffer) {
  std::string_view full = path;
  size_t cut = full.find_last_of("\\/");
  // Cutting after the colon gives "F:", which Parse resolves to the task's current directory, and
  // the pattern "*.*".
  if (cut == std::string_view::npos) cut = 1;  // "F:*.*"
  std::string dir(full.substr(0, cut + 1));
  std::string_view pattern = full.substr(cut + 1);
  // 12 is the longest 8.3 name: 8, a dot and 3.
  if (pattern.empty() || pattern.size() > 12) return FindFail(kErrorFileNotFound);
  if (attributes == _A_VOLID) return FindFail(kErrorNoMoreFiles);
  int error = 0;
  auto parsed = Parse(dir, &error);
  if (!parsed) return FindFail(kErrorPathNotFound);
  std::vector<BackendEntry> entries;
  if (int e = parsed->backend->List(parsed->path, &entries)) return FindFail(e == kErrorFileNotFound ? kErrorPathNotFound : e);
  // The root has no dot entries. Elsewhere they count as directories, so the caller must ask for
  // _A_SUBDIR to see them.
  if (!parsed->path.empty()) {
    BackendStat dir_stat;
    dir_stat.directory = true;
    entries.insert(entries.begin(), {BackendEntry{".", dir_stat}, BackendEntry{"..", dir_stat}});
  }
  Name83 wanted = Spread(pattern, true);
  std::vector<std::pair<std::string, find_t>> found;
  for (const BackendEntry& e : entries) {
    if (!Matches(wanted, Spread(e.name, false))) continue;
    find_t entry = FoundEntry(e.name, e.stat);
    unsigned special = static_cast<unsigned char>(entry.attrib) & (_A_SUBDIR | _A_HIDDEN | _A_SYSTEM);
    // Directories, hidden and system entries need their bit in the request. Read-only and archive
    // are masked out before the test, so plain files are listed whatever was asked.
    if (special & ~attributes) continue;
    // The control characters sort the dot entries ahead of names, which are compared in upper
    // case.
    std::string key = e.name == "." ? std::string("\x01") : e.name == ".." ? std::string("\x02") : kernel::AnsiUpperString(e.name);
    found.emplace_back(key, entry);
  }
  if (found.empty()) return FindFail(kErrorFileNotFound);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::lock_guard<std::mutex> guard(State().lock);
  uint32_t id = State().next_search++;
  // Id 0 is skipped when the counter wraps.
  if (State().next_search == 0) State().next_search = 1;
  std::vector<find_t> rest;
  for (size_t i = 1; i < found.size(); ++i) rest.push_back(found[i].second);
  if (!rest.empty()) {
    // Over the limit, the list with the lowest id goes, and that search then ends with no more
    // files. A single match stores no list, and its next call ends the same way.
    State().searches[id] = std::move(rest);
    while (State().searches.size() > kMaxSearches) State().searches.erase(State().searches.begin());
  }
  Give(buffer, found[0].second, id);
  return 0;
}

bool IsBackendSearch(const struct find_t* buffer) {
  return std::memcmp(buffer->reserved, kSearchMagic, sizeof kSearchMagic) == 0;
}

// The record must have passed IsBackendSearch, as the id is read without looking at the magic. The
// same id is written back, so the program can pass the record in again.
unsigned BackendFindNext(struct find_t* buffer) {
  uint32_t id;
  std::memcpy(&id, buffer->reserved + sizeof kSearchMagic, sizeof id);
  std::lock_guard<std::mutex> guard(State().lock);
  auto it = State().searches.find(id);
  if (it == State().searches.end() || it->second.empty()) {
    if (it != State().searches.end()) State().searches.erase(it);
    return FindFail(kErrorNoMoreFiles);
  }
  find_t entry = it->second.front();
  it->second.erase(it->second.begin());
  // Dropped with its last entry; the following call finds no list and reports no more files.
  if (it->second.empty()) State().searches.erase(it);
  Give(buffer, entry, id);
  return 0;
}

std::optional<DiskSpace> BackendDriveSpace(int drive) {
  std::shared_ptr<DriveBackend> backend = DriveBackendOf(drive);
  if (!backend) return std::nullopt;
  DiskSpace space;
  if (backend->Space(&space.total_bytes, &space.free_bytes) != 0) return std::nullopt;
  return space;
}

}  // namespace win16::dos

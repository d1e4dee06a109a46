// The DOS file handle table; see files.h.
#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <optional>
#include <vector>

#include "core/core.h"
#include "dos/aliases.h"
#include "dos/drive_backend.h"
#include "dos/paths.h"

namespace win16::dos {
namespace {

// Keeps the table behind DOS file handles, where a slot's index is the handle number and its entry
// stands for either a host descriptor or a file on a drive backend. An open request is checked
// against the sharing modes of the slots already in use, then takes a free slot; later calls look
// the slot up and go to the descriptor or the backend, with text translation on top where asked.
// One non-recursive mutex guards the table: the exported calls or OpenHost take it, and the small
// helpers expect it held. Hooks registered by the opening calls empty slots when a task exits or a
// session starts.
struct OpenFile {
  int fd = -1;
  int access = kAccessRead;
  int share = kShareCompat;
  bool text = false;
  bool at_ctrl_z = false;  // a text read met Ctrl-Z; reads give nothing until a seek
  dev_t device = 0;
  ino_t inode = 0;
  HTASK owner = 0;
  std::shared_ptr<DriveBackend> backend;  // set: a file of a drive backend, fd unused
  uint64_t backend_file = 0;
  uint64_t backend_id = 0;  // the file's number on the backend, 0 = unknown
};

// Indexed directly by handle number, so slots 0 to 4 exist but are never filled. An empty optional
// marks a free handle.
struct FileTable {
  std::mutex mutex;
  std::array<std::optional<OpenFile>, kHandleLimit> files;
};

FileTable& Table() {
  static FileTable table;
  return table;
}

// Backends are called here with the table lock held, so a backend's Close must not call back into
// this table. The match is a plain function pointer, which is why the task is passed along instead
// of being captured by the lambdas.
void CloseWhere(bool (*match)(const OpenFile&, HTASK), HTASK task) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  for (auto& slot : Table().files) {
    if (slot && match(*slot, task)) {
      if (slot->backend) slot->backend->Close(slot->backend_file);
      else close(slot->fd);
      slot.reset();
    }
  }
}

void OnSessionStart() {
  CloseWhere([](const OpenFile&, HTASK) { return true; }, 0);
}

void OnTaskExit(HTASK task) {
  CloseWhere([](const OpenFile& f, HTASK t) { return f.owner == t; }, task);
}

// Each opening function calls this first, so the hooks are in place before any handle can exist;
// call_once keeps repeated opens from adding them again.
void RegisterHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    core::AddSessionHooks(&OnSessionStart, nullptr);
    core::AddTaskExitHook(&OnTaskExit);
  });
}

bool Reads(int access) { return access == kAccessRead || access == kAccessReadWrite; }
bool Writes(int access) { return access == kAccessWrite || access == kAccessReadWrite; }

// What a sharing mode refuses to the other opens of the file. A
// compatibility-mode open keeps others out entirely, except that a
// read-only one only refuses writers.
struct Denial {
  bool read, write;
};
Denial DenialOf(int share, int access) {
  switch (share) {
    case kShareDenyAll: return {true, true};
    case kShareDenyWrite: return {false, true};
    case kShareDenyRead: return {true, false};
    case kShareDenyNone: return {false, false};
    default: return access == kAccessRead ? Denial{false, true} : Denial{true, true};
  }
}

// The test runs both ways, because the newcomer's mode must also tolerate what the earlier handle
// already does. For example, a reader holding kShareDenyWrite blocks a new read-write open even
// with kShareDenyNone, and a new kShareDenyWrite open fails while a kShareDenyNone writer exists.
bool Conflicts(const OpenFile& open, int access, int share) {
  // Compatibility-mode opens of the session get along with each other.
  if (open.share == kShareCompat && share == kShareCompat) return false;
  // With one compatibility side, access matters: an earlier read-only compatibility open denies
  // only writing, so a kShareDenyNone reader passes, while a read-write one denies both and
  // refuses that reader.
  Denial theirs = DenialOf(open.share, open.access);
  Denial mine = DenialOf(share, access);
  if ((theirs.read && Reads(access)) || (theirs.write && Writes(access))) return true;
  if ((mine.read && Reads(open.access)) || (mine.write && Writes(open.access))) return true;
  return false;
}

// Call with the table lock held. The pointer leads into the slot itself, so it is good only until
// that slot is reset or the lock is released.
OpenFile* Find(int handle) {
  if (handle < kFirstHandle || handle >= kHandleLimit) return nullptr;
  auto& slot = Table().files[handle];
  return slot ? &*slot : nullptr;
}

// Stores the error if the caller wants one and gives -1 for the int and long functions. Functions
// returning bool write "Fail(...), false", since -1 converted to bool would be true and read as
// success.
int Fail(int* dos_error, int error) {
  if (dos_error) *dos_error = error;
  return -1;
}

// write may take only part of the data, so the loop advances by what was accepted. Bytes written
// before a failure stay in the file, and the descriptor's position has moved past them.
bool WriteAll(int fd, const char* data, size_t size, int* dos_error) {
  while (size > 0) {
    ssize_t w = write(fd, data, size);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return Fail(dos_error, DosErrorFromErrno(errno)), false;
    // A write that accepts nothing sets no errno; treating it as a full disk also keeps the loop
    // from spinning forever.
    if (w == 0) return Fail(dos_error, kErrorDiskFull), false;
    data += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}

ssize_t ReadSome(int fd, void* buffer, size_t count) {
  for (;;) {
    ssize_t r = read(fd, buffer, count);
    if (r >= 0 || errno != EINTR) return r;
  }
}

// The bytes of a handle's file, on the host or through its backend.
ssize_t FileRead(OpenFile& f, void* buffer, size_t count, int* dos_error) {
  if (!f.backend) {
    ssize_t n = ReadSome(f.fd, buffer, count);
    if (n < 0) Fail(dos_error, DosErrorFromErrno(errno));
    return n;
  }
  size_t done = 0;
  // Backend calls return a DOS error number directly, 0 for success, so no errno translation is
  // applied here.
  if (int e = f.backend->Read(f.backend_file, buffer, count, &done)) return Fail(dos_error, e);
  return static_cast<ssize_t>(done);
}

bool FileWriteAll(OpenFile& f, const char* data, size_t size, int* dos_error) {
  if (!f.backend) return WriteAll(f.fd, data, size, dos_error);
  size_t done = 0;
  if (int e = f.backend->Write(f.backend_file, data, size, &done)) return Fail(dos_error, e), false;
  // Unlike the host path, a short backend write is not retried; the missing remainder is reported
  // as a full disk.
  if (done < size) return Fail(dos_error, kErrorDiskFull), false;
  return true;
}

// Gives back bytes that were read ahead but not consumed, relative to the current position. The
// result is ignored on both paths.
void FileStepBack(OpenFile& f, size_t count) {
  if (!f.backend) {
    lseek(f.fd, -static_cast<off_t>(count), SEEK_CUR);
    return;
  }
  uint64_t at = 0;
  f.backend->Seek(f.backend_file, -static_cast<int64_t>(count), 1, &at);
}

// Origin uses the DOS numbering 0, 1, 2 unchanged. A successful seek clears the Ctrl-Z mark so
// that text reads look at the file again.
long BackendSeek(OpenFile& f, long offset, int origin, int* dos_error) {
  uint64_t at = 0;
  if (int e = f.backend->Seek(f.backend_file, offset, origin, &at)) return Fail(dos_error, e);
  if (at > 0x7FFFFFFF) return Fail(dos_error, kErrorInvalidAccess);
  f.at_ctrl_z = false;
  return static_cast<long>(at);
}

long BackendLength(OpenFile& f, int* dos_error) {
  uint64_t length = 0;
  if (int e = f.backend->Length(f.backend_file, &length)) return Fail(dos_error, e);
  // Lengths beyond 0x7FFFFFFF are capped, which keeps the result positive and distinct from the -1
  // of an error.
  return static_cast<long>(std::min<uint64_t>(length, 0x7FFFFFFF));
}

// A text read: CR LF becomes LF in place, Ctrl-Z ends the file (the host
// position stays on it).
long ReadText(OpenFile& f, char* out, size_t count, int* dos_error) {
  // Once Ctrl-Z was met, later reads return 0 without touching the file.
  if (f.at_ctrl_z || count == 0) return 0;
  for (;;) {
    ssize_t n = FileRead(f, out, count, dos_error);
    if (n < 0) return -1;
    if (n == 0) return 0;
    size_t produced = 0;
    for (ssize_t i = 0; i < n; ++i) {
      char c = out[i];
      if (c == '\x1A') {
        f.at_ctrl_z = true;
        // The read has already moved past the mark, so the surplus is returned. If 10 bytes were
        // read and Ctrl-Z is at index 4, stepping back 6 leaves the position on the mark, and the
        // caller gets the characters before it.
        FileStepBack(f, static_cast<size_t>(n - i));
        return static_cast<long>(produced);
      }
      // A CR is dropped only when an LF follows; a lone CR is passed through. Output can never
      // overtake input, since each step writes one character for one or two read, so the same
      // buffer serves both.
      if (c == '\r') {
        if (i + 1 < n) {
          if (out[i + 1] == '\n') {
            ++i;
            c = '\n';
          }
        } else {
          char next;
          // The CR was the last byte read, so its LF may still be in the file. One byte is read
          // ahead: an LF is consumed and replaces the CR, anything else is put back. Errors go to
          // nullptr because the bytes already in the buffer are still delivered.
          ssize_t r = FileRead(f, &next, 1, nullptr);
          if (r == 1 && next == '\n') c = '\n';
          else if (r == 1) FileStepBack(f, 1);
        }
      }
      out[produced++] = c;
    }
    if (produced > 0) return static_cast<long>(produced);
  }
}

// Each LF gains a CR, even if the caller already wrote one before it. The result counts the
// caller's bytes: "a\n" puts three bytes in the file and returns 2.
long WriteText(OpenFile& f, const char* data, size_t count, int* dos_error) {
  std::vector<char> chunk;
  chunk.reserve(8192);
  for (size_t i = 0; i < count; ++i) {
    if (data[i] == '\n') chunk.push_back('\r');
    chunk.push_back(data[i]);
    // A step adds at most two bytes, so a chunk starting at 8189 ends at 8191 and stays within the
    // reserved 8192. The last input byte forces out the remainder.
    if (chunk.size() >= 8190 || i + 1 == count) {
      if (!FileWriteAll(f, chunk.data(), chunk.size(), dos_error)) return -1;
      chunk.clear();
    }
  }
  return static_cast<long>(count);
}

}  // namespace

namespace {

bool ValidRequest(const OpenRequest& request) {
  return request.access >= kAccessRead && request.access <= kAccessReadWrite &&
         (request.share == kShareCompat || request.share == kShareDenyAll || request.share == kShareDenyWrite ||
          request.share == kShareDenyRead || request.share == kShareDenyNone);
}

// Opens a host file (already checked against its drive) as a new handle.
int OpenHost(const std::string& host, const OpenRequest& request, int* dos_error) {
  // Held from the slot search to the slot's filling, so no other open can take the handle or slip
  // in a conflicting sharing mode between check and use.
  std::lock_guard<std::mutex> guard(Table().mutex);
  int handle = -1;
  for (int h = kFirstHandle; h < kHandleLimit; ++h) {
    if (!Table().files[h]) {
      handle = h;
      break;
    }
  }
  if (handle < 0) return Fail(dos_error, kErrorTooManyOpenFiles);

  int flags = O_CLOEXEC | O_NOCTTY;
  flags |= request.access == kAccessRead ? O_RDONLY : (request.access == kAccessWrite ? O_WRONLY : O_RDWR);
  if (request.append) flags |= O_APPEND;
  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  if (exists) {
    if (request.create && request.exclusive) return Fail(dos_error, kErrorFileExists);
    if (!S_ISREG(st.st_mode)) return Fail(dos_error, kErrorAccessDenied);
    // The read-only attribute refuses writers whoever the host user is.
    if ((Writes(request.access) || request.truncate) && !(st.st_mode & S_IWUSR)) return Fail(dos_error, kErrorAccessDenied);
    // Files are compared by device and inode, so two paths or hard links to one file still
    // conflict.
    for (const auto& slot : Table().files) {
      if (slot && slot->device == st.st_dev && slot->inode == st.st_ino && Conflicts(*slot, request.access, request.share))
        return Fail(dos_error, kErrorSharingViolation);
    }
    // Truncation is requested only after the attribute and sharing checks passed, so a refused
    // open leaves the contents intact.
    if (request.truncate) flags |= O_TRUNC;
  } else {
    if (!request.create) return Fail(dos_error, kErrorFileNotFound);
    // O_EXCL makes the open fail if the file appeared since the stat, rather than adopting a file
    // that skipped the checks above.
    flags |= O_CREAT | O_EXCL;
  }
  int fd = open(host.c_str(), flags, request.read_only ? 0444 : 0666);
  if (fd < 0) return Fail(dos_error, DosErrorFromErrno(errno));
  // The identity is taken again from the descriptor: a newly created file had no inode at the
  // first stat, and the path may now lead to something else.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(dos_error, kErrorAccessDenied);
  }
  OpenFile f;
  f.fd = fd;
  f.access = request.access;
  f.share = request.share;
  f.text = request.text;
  f.device = st.st_dev;
  f.inode = st.st_ino;
  f.owner = core::CurrentTask();
  // Appending in text mode goes before a Ctrl-Z that ends the file.
  if (request.text && request.append && request.access == kAccessReadWrite && st.st_size > 0) {
    char last = 0;
    if (pread(fd, &last, 1, st.st_size - 1) == 1 && last == '\x1A' && ftruncate(fd, st.st_size - 1) != 0) {
      close(fd);
      return Fail(dos_error, kErrorAccessDenied);
    }
  }
  Table().files[handle] = f;
  if (dos_error) *dos_error = 0;
  return handle;
}

}  // namespace

// Backend paths leave before Resolve, so the root, read-only and name checks below apply to host
// drives only. A missing file without create passes them and gets its error from OpenHost.
int OpenHandle(std::string_view dos_path, const OpenRequest& request, int* dos_error) {
  RegisterHooks();
  if (!ValidRequest(request)) return Fail(dos_error, kErrorInvalidAccess);
  if (IsBackendPath(dos_path)) return BackendOpenHandle(dos_path, request, dos_error);
  int error = 0;
  auto path = Resolve(dos_path, &error);
  if (!path) return Fail(dos_error, error);
  if (path->is_root) return Fail(dos_error, kErrorAccessDenied);
  if (DriveIsReadOnly(path->drive) && (Writes(request.access) || request.create || request.truncate))
    return Fail(dos_error, kErrorAccessDenied);
  // Nothing is made that DOS programs could not see by its name.
  if (!path->exists && request.create && !IsDosName(path->name)) return Fail(dos_error, kErrorInvalidName);
  return OpenHost(path->host, request, dos_error);
}

// Takes the host path as given, without path resolution or the drive's read-only check; sharing
// and attribute checks still apply through OpenHost.
int OpenHostHandle(std::string_view host_path, const OpenRequest& request, int* dos_error) {
  RegisterHooks();
  if (!ValidRequest(request) || host_path.empty()) return Fail(dos_error, kErrorInvalidAccess);
  return OpenHost(std::string(host_path), request, dos_error);
}

long ReadHandle(int handle, void* buffer, size_t count, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle);
  if (!Reads(f->access)) return Fail(dos_error, kErrorAccessDenied);
  if (count > 0 && !buffer) return Fail(dos_error, kErrorInvalidAccess);
  if (f->text) return ReadText(*f, static_cast<char*>(buffer), count, dos_error);
  ssize_t n = FileRead(*f, buffer, count, dos_error);
  if (n < 0) return -1;
  return static_cast<long>(n);
}

long WriteHandle(int handle, const void* buffer, size_t count, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle);
  if (!Writes(f->access)) return Fail(dos_error, kErrorAccessDenied);
  if (count > 0 && !buffer) return Fail(dos_error, kErrorInvalidAccess);
  if (f->text) return WriteText(*f, static_cast<const char*>(buffer), count, dos_error);
  if (!FileWriteAll(*f, static_cast<const char*>(buffer), count, dos_error)) return -1;
  return static_cast<long>(count);
}

long SeekHandle(int handle, long offset, int origin, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle);
  // An origin outside 0 to 2 maps to -1 and is refused before either kind of file is touched.
  int whence = origin == 0 ? SEEK_SET : (origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : -1));
  if (whence < 0) return Fail(dos_error, kErrorInvalidAccess);
  if (f->backend) return BackendSeek(*f, offset, origin, dos_error);
  off_t base = 0;
  if (whence == SEEK_CUR) base = lseek(f->fd, 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat st;
    base = fstat(f->fd, &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) return Fail(dos_error, DosErrorFromErrno(errno));
  // The target is computed before moving, so a refused seek leaves the host position where it was.
  // From 100, an offset of -150 gives -50 and fails; going past the end is allowed.
  off_t target = base + offset;
  if (target < 0 || target > 0x7FFFFFFF) return Fail(dos_error, kErrorInvalidAccess);
  if (lseek(f->fd, target, SEEK_SET) < 0) return Fail(dos_error, DosErrorFromErrno(errno));
  f->at_ctrl_z = false;
  return static_cast<long>(target);
}

long HandleLength(int handle, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle);
  if (f->backend) return BackendLength(*f, dos_error);
  struct stat st;
  if (fstat(f->fd, &st) != 0) return Fail(dos_error, DosErrorFromErrno(errno));
  return static_cast<long>(st.st_size);
}

bool TruncateHandle(int handle, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle), false;
  if (!Writes(f->access)) return Fail(dos_error, kErrorAccessDenied), false;
  if (f->backend) {
    if (int e = f->backend->Truncate(f->backend_file)) return Fail(dos_error, e), false;
    return true;
  }
  // The current position becomes the length: at 40 in a 100-byte file the last 60 bytes go, at 140
  // the file grows to 140.
  off_t at = lseek(f->fd, 0, SEEK_CUR);
  if (at < 0 || ftruncate(f->fd, at) != 0) return Fail(dos_error, DosErrorFromErrno(errno)), false;
  return true;
}

int HandleAtEnd(int handle, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle);
  // For a text handle stopped at Ctrl-Z this is the end, even though the host position is still
  // before the file's last byte.
  if (f->at_ctrl_z) return 1;
  if (f->backend) {
    // A seek by 0 from the current position only asks where the file stands. Its clearing of the
    // Ctrl-Z mark changes nothing, as the mark is known to be unset here.
    long at = BackendSeek(*f, 0, 1, dos_error);
    long length = at < 0 ? -1 : BackendLength(*f, dos_error);
    return length < 0 ? -1 : (at >= length ? 1 : 0);
  }
  struct stat st;
  off_t at = lseek(f->fd, 0, SEEK_CUR);
  if (at < 0 || fstat(f->fd, &st) != 0) return Fail(dos_error, DosErrorFromErrno(errno));
  return at >= st.st_size ? 1 : 0;
}

bool CloseHandle(int handle, int* dos_error) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  if (!f) return Fail(dos_error, kErrorInvalidHandle), false;
  if (f->backend) {
    int e = f->backend->Close(f->backend_file);
    // The slot is freed even if closing fails, so the handle number is reusable and f must not be
    // used afterwards; the error is therefore saved first.
    Table().files[handle].reset();
    if (e) return Fail(dos_error, e), false;
    return true;
  }
  int r = close(f->fd);
  Table().files[handle].reset();
  if (r != 0 && errno != EINTR) return Fail(dos_error, DosErrorFromErrno(errno)), false;
  return true;
}

// Also -1 for a backend handle, whose fd keeps its default. The table still owns the descriptor,
// so the caller must not close it.
int HostDescriptor(int handle) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  OpenFile* f = Find(handle);
  return f ? f->fd : -1;
}

bool BackendFileConflicts(const DriveBackend* backend, uint64_t file_id, const OpenRequest& request) {
  // An id of 0 means the backend could not tell which file it is, so no sharing conflict can be
  // established.
  if (!file_id) return false;
  std::lock_guard<std::mutex> guard(Table().mutex);
  for (const auto& slot : Table().files)
    if (slot && slot->backend.get() == backend && slot->backend_id == file_id &&
        Conflicts(*slot, request.access, request.share))
      return true;
  return false;
}

// Takes over the backend's open file: it is closed with the handle, or right here when no slot is
// free. Sharing is not checked; BackendFileConflicts answers that separately.
int OpenBackendFileHandle(std::shared_ptr<DriveBackend> backend, uint64_t file, const OpenRequest& request,
                          int* dos_error, uint64_t file_id) {
  RegisterHooks();
  std::lock_guard<std::mutex> guard(Table().mutex);
  for (int h = kFirstHandle; h < kHandleLimit; ++h) {
    if (Table().files[h]) continue;
    OpenFile f;
    f.access = request.access;
    f.share = request.share;
    f.text = request.text;
    f.owner = core::CurrentTask();
    // Moving inside the loop is sound because this pass always returns; if every slot is taken,
    // backend is still set for the Close below.
    f.backend = std::move(backend);
    f.backend_file = file;
    f.backend_id = file_id;
    Table().files[h] = std::move(f);
    if (dos_error) *dos_error = 0;
    return h;
  }
  backend->Close(file);
  return Fail(dos_error, kErrorTooManyOpenFiles);
}

void CloseBackendHandles(const DriveBackend* backend) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  for (auto& slot : Table().files) {
    if (!slot || slot->backend.get() != backend) continue;
    slot->backend->Close(slot->backend_file);
    slot.reset();
  }
}

bool HostFileIsOpen(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> guard(Table().mutex);
  for (const auto& slot : Table().files) {
    if (slot && slot->device == device && slot->inode == inode) return true;
  }
  return false;
}

}  // namespace win16::dos

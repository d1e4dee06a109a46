// The NFS drive backend over libnfs; see nfs_drive.h.
#include "nfsdev/nfs_drive.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <nfsc/libnfs.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "kernel/ansi_case.h"
#include "nfsdev/rpc_calls.h"
#include "nfsdev/server_queries.h"
#include "nfsdev/settings.h"

namespace win16::nfsdev {

using dos::BackendEntry;
using dos::BackendPath;
using dos::BackendStat;
using dos::OpenRequest;

namespace {

// Serves DOS file calls from a mounted NFS export and turns libnfs results into DOS error codes.
// MountNfsDrive probes the server, checks the export list, mounts, and hands the context to an
// NfsDrive, which owns it until destruction. Calls that name a path go through Locate, which
// resolves one DOS name at a time against fresh directory listings; calls on an open file go
// through Find with the id that Open gave out. One mutex guards the context and the file table:
// the public methods take it, and the private helpers expect it to be held already.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidHandle = 6;
constexpr int kErrorInvalidAccess = 12;
constexpr int kErrorDiskFull = 39;
constexpr int kErrorNetwork = 0x3B;  // unexpected network error: the server is gone
constexpr int kErrorFileExists = 80;
constexpr uint32_t kDefaultTransfer = 32768;

// The DOS error of a libnfs result (-errno).
int DosError(int result) {
  switch (-result) {
    case 0: return 0;
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY: return kErrorAccessDenied;
    case EEXIST: return kErrorFileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrorDiskFull;
    case EINVAL: return kErrorInvalidAccess;
    // An errno without a case of its own, such as EIO or ETIMEDOUT, reaches DOS as a lost server.
    default: return kErrorNetwork;
  }
}

// An entry under the server's own spelling, before AliasNames gives it a DOS name.
struct RawEntry {
  std::string name;
  BackendStat stat;
};

BackendStat StatOf(uint64_t mode, uint64_t size, int64_t mtime, uint64_t file_id) {
  BackendStat st;
  st.file_id = file_id;
  st.directory = S_ISDIR(mode);
  // Just the owner's write bit counts: 0444 and 0464 are read-only, 0644 is not.
  st.read_only = !(mode & S_IWUSR);
  st.size = size;
  st.mtime = mtime;
  return st;
}

// The position is kept here because reads and writes pass an explicit offset to libnfs. The path
// is the server's spelling, which IsOpen compares.
struct OpenNfsFile {
  nfsfh* fh = nullptr;
  uint64_t position = 0;
  bool append = false;
  std::string path;
};

// What a DOS path stands for on the server.
struct Located {
  std::string path;  // "/DIR/name"
  bool exists = false;
  // When exists is false this still describes the parent directory, so test exists before using
  // it.
  BackendStat stat;
};

}  // namespace

class NfsDrive : public dos::DriveBackend {
 public:
  NfsDrive(nfs_context* nfs, const MountOptions& options) : nfs_(nfs), options_(options) {
    // Zero selects 32768; other sizes are brought into 1024 to 1048576, so 512 becomes 1024.
    read_size_ = options.read_size ? std::clamp<uint32_t>(options.read_size, 1024, 1 << 20) : kDefaultTransfer;
    write_size_ = options.write_size ? std::clamp<uint32_t>(options.write_size, 1024, 1 << 20) : kDefaultTransfer;
  }
  ~NfsDrive() override {
    std::lock_guard<std::mutex> guard(lock_);
    // The files are closed first, since closing them needs the mounted context that the next two
    // calls take down.
    for (auto& [id, f] : files_) nfs_close(nfs_, f.fh);
    nfs_umount(nfs_);
    nfs_destroy_context(nfs_);
  }

  int Open(const BackendPath& path, const OpenRequest& request, uint64_t* file) override {
    std::lock_guard<std::mutex> guard(lock_);
    Located at;
    if (int e = Locate(path, &at)) return e;
    bool writes = request.access != dos::kAccessRead;
    int flags = request.access == dos::kAccessRead ? O_RDONLY : request.access == dos::kAccessWrite ? O_WRONLY : O_RDWR;
    nfsfh* fh = nullptr;
    if (at.exists) {
      if (request.create && request.exclusive) return kErrorFileExists;
      if (at.stat.directory) return kErrorAccessDenied;
      // Truncating changes the file even when the access asked for is read, so it is refused on a
      // read-only file too.
      if ((writes || request.truncate) && at.stat.read_only) return kErrorAccessDenied;
      if (request.truncate) flags |= O_TRUNC;
      if (int r = nfs_open2(nfs_, at.path.c_str(), flags, 0, &fh)) return DosError(r);
    } else {
      if (!request.create) return kErrorFileNotFound;
      // Only the permission bits of the configured mode are used: 0100600 gives 0600, and 0 gives
      // 0644.
      int mode = request.read_only ? 0444 : int(options_.file_mode ? options_.file_mode & 0777 : 0644);
      // O_EXCL covers the gap since Locate: if another client has made the name meanwhile, the
      // open fails with EEXIST, reported as 80, instead of opening that file.
      if (int r = nfs_open2(nfs_, at.path.c_str(), flags | O_CREAT | O_EXCL, mode, &fh)) return DosError(r);
    }
    // Ids start at 1 and are not reused, so a stale id fails in Find rather than reaching a later
    // file.
    uint64_t id = next_file_++;
    files_[id] = OpenNfsFile{fh, 0, request.append, at.path};
    *file = id;
    return 0;
  }

  int Read(uint64_t file, void* buffer, size_t count, size_t* done) override {
    std::lock_guard<std::mutex> guard(lock_);
    OpenNfsFile* f = Find(file);
    if (!f) return kErrorInvalidHandle;
    *done = 0;
    while (*done < count) {
      uint64_t chunk = std::min<uint64_t>(count - *done, read_size_);
      int n = nfs_pread(nfs_, f->fh, f->position, chunk, static_cast<char*>(buffer) + *done);
      // An error after some data counts as a short read: the caller gets the bytes already in the
      // buffer, and the position stands just behind them.
      if (n < 0) return *done ? 0 : DosError(n);
      f->position += uint64_t(n);
      *done += size_t(n);
      // A short chunk is taken as the end of the file. Asking for 100000 bytes of a 40000-byte
      // file with 32768-byte chunks reads 32768, then 7232, and stops.
      if (n == 0 || uint64_t(n) < chunk) break;
    }
    return 0;
  }

  int Write(uint64_t file, const void* buffer, size_t count, size_t* done) override {
    std::lock_guard<std::mutex> guard(lock_);
    OpenNfsFile* f = Find(file);
    if (!f) return kErrorInvalidHandle;
    *done = 0;
    // An appending file moves to the server's current end before each write, so earlier seeks do
    // not matter and growth by other clients is taken into account.
    if (f->append) {
      struct nfs_stat_64 st {};
      if (int r = nfs_fstat64(nfs_, f->fh, &st)) return DosError(r);
      f->position = st.nfs_size;
    }
    // A count of zero sends nothing and leaves the length alone; changing the length is Truncate's
    // work.
    while (*done < count) {
      uint64_t chunk = std::min<uint64_t>(count - *done, write_size_);
      int n = nfs_pwrite(nfs_, f->fh, f->position, chunk, static_cast<const char*>(buffer) + *done);
      // Unlike Read, a failure is reported even after part was written; done then tells how many
      // bytes went out.
      if (n < 0) return DosError(n);
      // Without this exit a server that accepts no bytes would keep the loop running forever.
      if (n == 0) return kErrorDiskFull;
      f->position += uint64_t(n);
      *done += size_t(n);
    }
    return 0;
  }

  int Seek(uint64_t file, int64_t offset, int origin, uint64_t* position) override {
    std::lock_guard<std::mutex> guard(lock_);
    OpenNfsFile* f = Find(file);
    if (!f) return kErrorInvalidHandle;
    int64_t base = 0;
    if (origin == 1) base = int64_t(f->position);
    if (origin == 2) {
      struct nfs_stat_64 st {};
      if (int r = nfs_fstat64(nfs_, f->fh, &st)) return DosError(r);
      base = int64_t(st.nfs_size);
    }
    // An unknown origin or a target before the start fails with the position unchanged. In a
    // 1000-byte file, origin 2 with offset -100 gives 900, while -1001 is refused. A target beyond
    // the end is allowed.
    if (origin < 0 || origin > 2 || base + offset < 0) return kErrorInvalidAccess;
    f->position = uint64_t(base + offset);
    *position = f->position;
    return 0;
  }

  int Length(uint64_t file, uint64_t* length) override {
    std::lock_guard<std::mutex> guard(lock_);
    OpenNfsFile* f = Find(file);
    if (!f) return kErrorInvalidHandle;
    struct nfs_stat_64 st {};
    if (int r = nfs_fstat64(nfs_, f->fh, &st)) return DosError(r);
    *length = st.nfs_size;
    return 0;
  }

  int Truncate(uint64_t file) override {
    std::lock_guard<std::mutex> guard(lock_);
    OpenNfsFile* f = Find(file);
    if (!f) return kErrorInvalidHandle;
    // The current position becomes the new length, so the caller seeks first; a position beyond
    // the end lengthens the file.
    return DosError(nfs_ftruncate(nfs_, f->fh, f->position));
  }

  int Close(uint64_t file) override {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = files_.find(file);
    if (it == files_.end()) return kErrorInvalidHandle;
    int r = nfs_close(nfs_, it->second.fh);
    // The entry goes even when the close failed, so the id is dead either way and a second Close
    // gets an invalid handle.
    files_.erase(it);
    return DosError(r);
  }

  int List(const BackendPath& directory, std::vector<BackendEntry>* entries) override {
    std::lock_guard<std::mutex> guard(lock_);
    std::string dir;
    if (int e = LocateDirectory(directory, &dir)) return e;
    std::vector<RawEntry> raw;
    if (int e = ReadDirectory(dir, &raw)) return e;
    // All names are aliased in one call because an alias number depends on the other long names in
    // the directory. The result keeps the order, so index i means the same entry in both lists.
    std::vector<std::string> names;
    for (const RawEntry& r : raw) names.push_back(r.name);
    std::vector<std::string> aliases = AliasNames(names);
    for (size_t i = 0; i < raw.size(); ++i)
      if (!aliases[i].empty()) entries->push_back(BackendEntry{aliases[i], raw[i].stat});
    return 0;
  }

  int Stat(const BackendPath& path, BackendStat* stat) override {
    std::lock_guard<std::mutex> guard(lock_);
    Located at;
    if (int e = Locate(path, &at)) return e;
    if (!at.exists) return kErrorFileNotFound;
    *stat = at.stat;
    return 0;
  }

  int MakeDirectory(const BackendPath& path) override {
    std::lock_guard<std::mutex> guard(lock_);
    Located at;
    if (int e = Locate(path, &at)) return e == kErrorFileNotFound ? kErrorPathNotFound : e;
    if (at.exists) return kErrorAccessDenied;
    int mode = int(options_.dir_mode ? options_.dir_mode & 0777 : 0755);
    return DosError(nfs_mkdir2(nfs_, at.path.c_str(), mode));
  }

  int RemoveDirectory(const BackendPath& path) override {
    std::lock_guard<std::mutex> guard(lock_);
    Located at;
    if (int e = Locate(path, &at)) return e;
    if (!at.exists) return kErrorPathNotFound;
    if (!at.stat.directory) return kErrorAccessDenied;
    return DosError(nfs_rmdir(nfs_, at.path.c_str()));
  }

  int Remove(const BackendPath& path) override {
    std::lock_guard<std::mutex> guard(lock_);
    Located at;
    if (int e = Locate(path, &at)) return e;
    if (!at.exists) return kErrorFileNotFound;
    // NFS version 3 keeps no open state on the server, so this check is what refuses to delete a
    // file in use. It sees files opened through this drive only.
    if (at.stat.directory || IsOpen(at.path)) return kErrorAccessDenied;
    return DosError(nfs_unlink(nfs_, at.path.c_str()));
  }

  int Rename(const BackendPath& from, const BackendPath& to) override {
    std::lock_guard<std::mutex> guard(lock_);
    Located source, target;
    if (int e = Locate(from, &source)) return e;
    if (!source.exists) return kErrorFileNotFound;
    if (int e = Locate(to, &target)) return e;
    // With a change of case alone, such as readme.txt to README.TXT, Locate finds the source
    // itself as the target. That must not count as a name already taken.
    bool same_entry = target.exists && kernel::AnsiEqualNoCase(target.path, source.path);
    if (target.exists && !same_entry) return kErrorAccessDenied;
    if (IsOpen(source.path)) return kErrorAccessDenied;
    // Locate returned the existing spelling, so the last name is replaced by the caller's:
    // "/DIR/readme.txt" is cut to "/DIR/" and the new name appended.
    if (same_entry) {
      target.path.resize(target.path.rfind('/') + 1);
      target.path.append(to.back());
    }
    return DosError(nfs_rename(nfs_, source.path.c_str(), target.path.c_str()));
  }

  int Space(uint64_t* total_bytes, uint64_t* free_bytes) override {
    // The lock is not taken here, because UsageOf takes it and a std::mutex cannot be locked twice
    // by one thread.
    Usage usage;
    if (!UsageOf(&usage)) return kErrorNetwork;
    *total_bytes = usage.total_bytes;
    *free_bytes = usage.available_bytes;
    return 0;
  }

  bool UsageOf(Usage* usage) {
    std::lock_guard<std::mutex> guard(lock_);
    struct statvfs vfs {};
    if (nfs_statvfs(nfs_, "/", &vfs) != 0) return false;
    // Block counts are in units of f_frsize, with f_bsize used when that is zero. The sums are
    // done in 64 bits: 2000000 blocks of 4096 bytes are 8192000000 bytes, too many for 32.
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    usage->total_bytes = uint64_t(vfs.f_blocks) * unit;
    usage->free_bytes = uint64_t(vfs.f_bfree) * unit;
    usage->available_bytes = uint64_t(vfs.f_bavail) * unit;
    return true;
  }

 private:
  // The pointer is good until Close erases the entry, so it must not be kept after the lock is
  // released.
  OpenNfsFile* Find(uint64_t file) {
    auto it = files_.find(file);
    return it == files_.end() ? nullptr : &it->second;
  }

  bool IsOpen(const std::string& path) const {
    return std::any_of(files_.begin(), files_.end(), [&](const auto& f) { return f.second.path == path; });
  }

  int ReadDirectory(const std::string& dir, std::vector<RawEntry>* out) {
    nfsdir* d = nullptr;
    // A missing directory is reported as path not found, where DosError would say file not found.
    if (int r = nfs_opendir(nfs_, dir.c_str(), &d)) return r == -ENOENT || r == -ENOTDIR ? kErrorPathNotFound : DosError(r);
    while (nfsdirent* e = nfs_readdir(nfs_, d)) {
      std::string name = e->name;
      // Dropping the dot entries here keeps them out of listings and out of Locate's matching.
      if (name == "." || name == "..") continue;
      out->push_back(RawEntry{name, StatOf(e->mode, e->size, e->mtime.tv_sec, e->inode)});
    }
    nfs_closedir(nfs_, d);
    return 0;
  }

  // Each DOS name is found among the directory's 8.3 names and aliases
  // (without regard to case), else among its own names; a last name that
  // is not there keeps the caller's spelling.
  int Locate(const BackendPath& path, Located* at) {
    // The walk starts as the root directory, which is what an empty path yields. For DOCS and
    // LONGNA~1.TXT it lists "/", finds docs, lists "/docs", matches the alias and ends with a path
    // like "/docs/longname1.txt".
    at->path.clear();
    at->exists = true;
    at->stat = BackendStat{};
    at->stat.directory = true;
    for (size_t i = 0; i < path.size(); ++i) {
      bool last = i + 1 == path.size();
      std::vector<RawEntry> raw;
      if (int e = ReadDirectory(at->path.empty() ? "/" : at->path, &raw)) return e;
      std::vector<std::string> names;
      for (const RawEntry& r : raw) names.push_back(r.name);
      std::vector<std::string> aliases = AliasNames(names);
      const RawEntry* found = nullptr;
      // The aliases of the whole directory are tried before the raw names, so a name shown by List
      // leads back to an entry listed under it. Where names differ in case alone, the earlier one
      // in the listing wins.
      for (size_t k = 0; k < raw.size() && !found; ++k)
        if (kernel::AnsiEqualNoCase(aliases[k], path[i])) found = &raw[k];
      for (size_t k = 0; k < raw.size() && !found; ++k)
        if (kernel::AnsiEqualNoCase(raw[k].name, path[i])) found = &raw[k];
      if (!found) {
        if (!last) return kErrorPathNotFound;
        at->path.append("/").append(path[i]);
        // This still returns success so that Open and MakeDirectory can create the name; each
        // caller has to test exists.
        at->exists = false;
        return 0;
      }
      if (!last && !found->stat.directory) return kErrorPathNotFound;
      // The server's spelling is used, since its file system may tell upper and lower case apart.
      at->path.append("/").append(found->name);
      at->stat = found->stat;
    }
    // The path stays empty during the walk so that joining gives "/a" and not "//a"; only the root
    // itself needs its slash added.
    if (at->path.empty()) at->path.push_back('/');
    return 0;
  }

  int LocateDirectory(const BackendPath& path, std::string* dir) {
    Located at;
    if (int e = Locate(path, &at)) return e;
    if (!at.exists || !at.stat.directory) return kErrorPathNotFound;
    *dir = at.path;
    return 0;
  }

  std::mutex lock_;
  nfs_context* nfs_;
  MountOptions options_;
  uint32_t read_size_, write_size_;
  uint64_t next_file_ = 1;
  std::map<uint64_t, OpenNfsFile> files_;
};

std::shared_ptr<NfsDrive> MountNfsDrive(const MountOptions& options, MountFailure* failure) {
  *failure = MountFailure::kOther;
  in_addr address{};
  // The host must be a dotted IPv4 address; a host name ends here with kOther.
  if (inet_pton(AF_INET, options.host.c_str(), &address) != 1) return nullptr;
  long wait = RealTimeoutMs(options.timeout_ms);
  // A server that does not answer its portmapper is not there.
  if (Ping(address.s_addr, kPortmapProgram, 2, 0, kProtocolUdp, wait) != RpcResult::kAnswered) {
    *failure = MountFailure::kNoAnswer;
    return nullptr;
  }
  // A path that is neither an export nor below one is a wrong name, whatever
  // the server answers its mount.
  std::vector<ExportEntry> exports;
  // If the export list cannot be fetched, the check is skipped and the mount itself decides.
  if (QueryExports(options.host, wait, &exports) == QueryResult::kDone) {
    bool exported = std::any_of(exports.begin(), exports.end(), [&](const ExportEntry& e) {
      const std::string& dir = e.directory;
      const std::string& path = options.export_path;
      // The character after the prefix must be a slash: for "/export", "/export/a" passes and
      // "/exports" does not. An export of "/" covers any absolute path.
      return path == dir || (path.rfind(dir, 0) == 0 && (dir == "/" || path[dir.size()] == '/'));
    });
    if (!exported) {
      *failure = MountFailure::kBadExport;
      return nullptr;
    }
  }
  nfs_context* nfs = nfs_init_context();
  if (!nfs) return nullptr;
  nfs_set_version(nfs, 3);  // NFS version 3 only
  // libnfs counts its time-outs in whole seconds.
  nfs_set_timeout(nfs, int(std::min<long>((wait + 999) / 1000 * 1000, 600000)));
  // Without reconnecting, a lost connection comes back as an error instead of holding the drive's
  // lock while libnfs retries.
  nfs_set_autoreconnect(nfs, 0);
  if (options.uid >= 0) nfs_set_uid(nfs, int(options.uid));
  if (options.gid >= 0) nfs_set_gid(nfs, int(options.gid));
  if (int r = nfs_mount(nfs, options.host.c_str(), options.export_path.c_str())) {
    std::string error = nfs_get_error(nfs) ? nfs_get_error(nfs) : "";
    // The mount status is recognised by its name in the error text. The two access errors must be
    // tested first, because the general MNT3ERR test below matches them as well.
    if (error.find("MNT3ERR_ACCES") != std::string::npos || error.find("MNT3ERR_PERM") != std::string::npos || r == -EACCES)
      *failure = MountFailure::kAccessDenied;
    else if (error.find("MNT3ERR") != std::string::npos || r == -ENOENT)
      *failure = MountFailure::kBadExport;
    else if (r == -ETIMEDOUT || error.find("imeout") != std::string::npos)
      *failure = MountFailure::kNoAnswer;
    // No drive owns the context yet, so a failed mount has to free it here.
    nfs_destroy_context(nfs);
    return nullptr;
  }
  *failure = MountFailure::kNone;
  return std::make_shared<NfsDrive>(nfs, options);
}

bool DriveUsage(NfsDrive& drive, Usage* usage) { return drive.UsageOf(usage); }

// This conversion needs the full class, which the header only declares.
std::shared_ptr<dos::DriveBackend> AsBackend(const std::shared_ptr<NfsDrive>& drive) { return drive; }

}  // namespace win16::nfsdev

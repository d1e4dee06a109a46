// The true name of a path (60h): the full DOS path of what the path names,
// with "." and ".." gone, every existing component as DOS spells it, and a
// host symbolic link on the way followed to where it leads (as DOS gives
// the true drive and directory of a SUBST or JOIN path). A link that leads
// off every drive, or nowhere, has no true name. Servers use it to decide
// whether a path a client named lies inside a directory.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "dos/int21_internal.h"
#include "dos/paths.h"
#include "dos/v86mem.h"

namespace win16::dos {
namespace {

// The layer's DOS paths have at most 259 characters: the buffer holds 260.
constexpr int kTrueNameBuffer = 260;

std::optional<std::string> RealHostPath(const std::string& host) {
  char real[PATH_MAX];
  if (!realpath(host.c_str(), real)) return std::nullopt;
  return std::string(real);
}

// The DOS path of a host path that has no symbolic links left in it,
// taking the drives' own directories through their links as well.
std::optional<std::string> DosOfRealPath(const std::string& real) {
  if (auto dos = DosFromHost(real)) return dos;
  for (int drive = 0; drive < 26; ++drive) {
    auto info = DriveInfo(drive);
    if (!info || !info->exists) continue;
    auto dir = RealHostPath(info->host_dir);
    if (!dir) continue;
    bool inside = real.compare(0, dir->size(), *dir) == 0 &&
                  (real.size() == dir->size() || real[dir->size()] == '/' || *dir == "/");
    if (inside) return DosFromHost(info->host_dir + real.substr(*dir == "/" ? 0 : dir->size()));
  }
  return std::nullopt;
}

std::optional<std::string> TrueNameOf(const char* path, int* error) {
  auto resolved = Resolve(path, error);
  if (!resolved) return std::nullopt;
  std::optional<std::string> real;
  struct stat st;
  if (resolved->exists || lstat(resolved->host.c_str(), &st) == 0) {
    // An existing entry, or a link that leads nowhere (which then fails).
    real = RealHostPath(resolved->host);
  } else {
    size_t slash = resolved->host.rfind('/');
    auto dir = RealHostPath(resolved->host.substr(0, slash));
    if (dir) real = (*dir == "/" ? "" : *dir) + resolved->host.substr(slash);
  }
  std::optional<std::string> dos = real ? DosOfRealPath(*real) : std::nullopt;
  if (!dos) *error = kErrorPathNotFound;
  return dos;
}

}  // namespace

// 60h: DS:SI = a path; ES:DI = a buffer of 260 bytes for its true name.
void TrueName(CLIENT_REGS* r) {
  char name[kTrueNameBuffer];
  if (Copy_Client_String(r->DS, r->SI, name, sizeof name) < 0) return FailCall(r, DOSERR_PATH_NOT_FOUND, ERRLOC_DISK);
  int error = 0;
  std::optional<std::string> dos = TrueNameOf(name, &error);
  if (!dos) return FailCall(r, WORD(error ? error : kErrorPathNotFound), ERRLOC_DISK);
  uint8_t* out = V86Ptr(Linear(r->ES, r->DI), kTrueNameBuffer);
  if (!out || dos->size() >= size_t(kTrueNameBuffer)) return FailCall(r, DOSERR_PATH_NOT_FOUND, ERRLOC_DISK);
  std::memcpy(out, dos->c_str(), dos->size() + 1);
  r->AX = 0;
  Succeed(r);
}

}  // namespace win16::dos

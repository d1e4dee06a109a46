// The open-file table.
#include "open_files.h"

#include <array>

#include "engine_state.h"

namespace ftpd {

namespace {

struct OpenFile {
  int handle = kNoFile;
  char path[kPathSize] = {};
};

std::array<OpenFile, kOpenFileEntries> g_open_files;

}  // namespace

bool AddOpenFile(int handle, const char* path) {
  // Storing kNoFile would report success yet leave the entry free, with its path unprotected.
  if (handle == kNoFile) return false;
  for (OpenFile& f : g_open_files) {
    if (f.handle != kNoFile) continue;
    f.handle = handle;
    lstrcpyn(f.path, path, int(sizeof f.path));
    return true;
  }
  return false;
}

void RemoveOpenFile(int handle) {
  if (handle == kNoFile) return;
  for (OpenFile& f : g_open_files) {
    if (f.handle != handle) continue;
    f.handle = kNoFile;
    f.path[0] = '\0';
  }
}

void SetOpenFileHandle(int held, int handle) {
  for (OpenFile& f : g_open_files)
    if (f.handle == held) f.handle = handle;
}

bool IsFileOpen(const char* path) {
  for (const OpenFile& f : g_open_files)
    if (f.handle != kNoFile && lstrcmpi(f.path, path) == 0) return true;
  return false;
}

}  // namespace ftpd

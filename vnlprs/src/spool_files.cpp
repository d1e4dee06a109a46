// Spool files: "spool\NNN" under the directory the program started in,
// numbered 000 to 999 and round again, never a number a queued job or an
// open connection still holds.
#include <cstdio>
#include <string>

#include "lpd_engine.h"

namespace {

bool NumberInUse(const LpdEngine& e, int number) {
  for (const LpdJob& job : e.jobs) {
    if (!job.bUsed) continue;
    for (const SpoolFile& f : job.files)
      if (f.nSpool == number) return true;
  }
  for (const LpdSlot& slot : e.slots) {
    if (slot.nState == kSlotFree) continue;
    if (slot.nSpool == number) return true;
    for (const SpoolFile& f : slot.files)
      if (f.nSpool == number) return true;
  }
  return false;
}

}  // namespace

bool EnsureSpoolDirectory(const LpdEngine& e) {
  std::string dir = e.szSpoolDir;
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (_access(dir.c_str(), 0) == 0) return true;
  return _mkdir(dir.c_str()) == 0;
}

int NextSpoolNumber(LpdEngine& e) {
  for (int tried = 0; tried < kSpoolNumbers; ++tried) {
    int number = (e.nNextSpool + tried) % kSpoolNumbers;
    if (NumberInUse(e, number)) continue;
    e.nNextSpool = (number + 1) % kSpoolNumbers;
    return number;
  }
  return -1;
}

std::string SpoolPath(const LpdEngine& e, int number) {
  char name[8];
  snprintf(name, sizeof name, "%03d", number);
  return std::string(e.szSpoolDir) + name;
}

void DeleteSpoolFiles(std::vector<SpoolFile>& files) {
  for (const SpoolFile& f : files)
    if (f.szPath[0]) _unlink(f.szPath);
  files.clear();
}

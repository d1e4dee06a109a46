// OpenFile, GetTempDrive and GetTempFileName over the DOS handle table and
// path mapping.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/core.h"
#include "dos/files.h"
#include "dos/paths.h"
#include "win/dosrt.h"
#include "win/kernel.h"

using namespace win16::dos;

namespace {

// OpenFile turns a name into a resolved path, writes that path into the caller's OFSTRUCT, and
// then parses, deletes or opens according to the style bits. Later steps use the resolved DOS
// path, so the record and the action concern the same file. Errors go through Fail, which stores
// the code in the record. GetTempFileName builds its names separately and uses an exclusive create
// to claim a free one.
constexpr const char* kTempDir = "C:\\WINDOWS\\TEMP";

bool HasDirectory(std::string_view name) { return name.find_first_of("\\/:") != std::string_view::npos; }

// The first of current, Windows and system directory that has the file.
std::optional<ResolvedPath> Search(std::string_view name, int* error) {
  for (std::string candidate : {std::string(name), "C:\\WINDOWS\\" + std::string(name), "C:\\WINDOWS\\SYSTEM\\" + std::string(name)}) {
    auto found = Resolve(candidate, error);
    if (found && found->exists) return found;
  }
  *error = kErrorFileNotFound;
  return std::nullopt;
}

// The first four reserved bytes take the file's DOS date and time, and stay zero if the file does
// not exist or cannot be examined.
void FillRecord(OFSTRUCT* of, const ResolvedPath& path) {
  of->cBytes = sizeof(OFSTRUCT);
  auto drive = DriveInfo(path.drive);
  of->fFixedDisk = drive && drive->kind != DriveKind::kRemovable && drive->kind != DriveKind::kRemote &&
                   drive->kind != DriveKind::kCdrom;
  std::memset(of->reserved, 0, sizeof of->reserved);
  struct stat st;
  if (path.exists && stat(path.host.c_str(), &st) == 0) {
    struct tm tm {};
    time_t t = st.st_mtim.tv_sec;
    localtime_r(&t, &tm);
    // DOS dates count years from 1980, so an earlier file gets 0x21, which is 1 January 1980
    // (month 1 shifted left by 5, plus day 1).
    WORD date = tm.tm_year >= 80 ? WORD(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday) : WORD(0x21);
    // Seconds are stored in units of two: 13:45:30 gives 13, 45 and 15, packed as 0x6DAF.
    WORD time = tm.tm_year >= 80 ? WORD((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2)) : WORD(0);
    std::memcpy(of->reserved, &date, 2);
    std::memcpy(of->reserved + 2, &time, 2);
  }
  std::string full = path.dos;
  std::strncpy(of->szPathName, full.c_str(), OFS_MAXPATHNAME - 1);
  of->szPathName[OFS_MAXPATHNAME - 1] = '\0';
}

HFILE Fail(OFSTRUCT* of, int error) {
  of->nErrCode = static_cast<UINT>(error);
  return HFILE_ERROR;
}

}  // namespace

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT wStyle) {
  if (!lpReOpenBuff) return HFILE_ERROR;
  OFSTRUCT* of = lpReOpenBuff;
  // Reopening takes the name from the record. It is copied because FillRecord later overwrites
  // that buffer, and its length is bounded in case no terminator is there.
  std::string name = (wStyle & OF_REOPEN) ? std::string(of->szPathName, strnlen(of->szPathName, OFS_MAXPATHNAME))
                                          : std::string(lpFileName ? lpFileName : "");
  of->nErrCode = 0;
  if (name.empty()) return Fail(of, kErrorFileNotFound);
  int error = 0;
  std::optional<ResolvedPath> path;
  // Creation skips the search, since otherwise a file of the same name in the Windows directory
  // could be truncated instead of a new one being made.
  if (!HasDirectory(name) && !(wStyle & OF_CREATE)) path = Search(name, &error);
  // A failed search still resolves the plain name, so OF_PARSE can fill the record for a file that
  // does not exist.
  if (!path) path = Resolve(name, &error);
  if (!path) return Fail(of, error);
  FillRecord(of, *path);
  if (wStyle & OF_PARSE) return 0;
  if (wStyle & OF_DELETE) {
    if (_unlink(path->dos.c_str()) != 0) return Fail(of, errno == EACCES ? kErrorAccessDenied : kErrorFileNotFound);
    return 1;
  }
  OpenRequest request;
  request.access = wStyle & 0x3;
  request.share = wStyle & 0x70;
  if (wStyle & OF_CREATE) {
    request.access = kAccessReadWrite;
    request.create = true;
    request.truncate = true;
  }
  int handle = OpenHandle(path->dos, request, &error);
  if (handle < 0) return Fail(of, error);
  if (wStyle & OF_CREATE) {
    // The record tells the time of the file as now created.
    if (auto created = Resolve(path->dos, nullptr)) FillRecord(of, *created);
  }
  // The number returned is then already closed and serves only as a sign of success.
  if (wStyle & OF_EXIST) CloseHandle(handle, nullptr);
  return static_cast<HFILE>(handle);
}

BYTE GetTempDrive(char) { return 'C'; }

int GetTempFileName(BYTE cDriveLetter, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
  if (!lpTempFileName) return 0;
  std::string dir;
  if (cDriveLetter & TF_FORCEDRIVE) {
    // The low seven bits carry the letter. An unknown drive or a non-letter falls back to C.
    char letter = static_cast<char>(cDriveLetter & 0x7F);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z' || !DriveInfo(letter - 'A')) letter = 'C';
    dir = std::string(1, letter) + ":\\";
  } else {
    _mkdir(kTempDir);  // made on first use
    dir = std::string(kTempDir) + "\\";
  }
  std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : "";
  // Tilde, up to three prefix characters and four hex digits fit the eight characters of a DOS
  // name: prefix "abcd" with 0x1A gives ~abc001A.TMP.
  auto name_for = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(number));
    return dir + "~" + prefix + hex + ".TMP";
  };
  std::string name;
  if (uUnique != 0) {
    // A number given by the caller is used as it is; no file is made or looked for.
    name = name_for(uUnique);
  } else {
    // A number from the clock, the next free one taken and the file made
    // so that the name stays ours.
    UINT start = static_cast<UINT>(win16::core::ClockNow() ^ static_cast<DWORD>(time(nullptr)));
    // The 0x10000 steps try each 16-bit number once, wherever the start lies.
    for (unsigned i = 0; i < 0x10000; ++i) {
      UINT candidate = static_cast<UINT>(start + i);
      // Zero is skipped because as a return value it means failure.
      if (candidate == 0) continue;
      OpenRequest request;
      request.access = kAccessReadWrite;
      request.create = true;
      request.exclusive = true;
      int error = 0;
      int handle = OpenHandle(name_for(candidate), request, &error);
      if (handle >= 0) {
        CloseHandle(handle, nullptr);
        uUnique = candidate;
        name = name_for(candidate);
        break;
      }
      // Only a name already taken is worth another try; other errors would likely repeat for each
      // number.
      if (error != kErrorFileExists) return 0;
    }
    if (name.empty()) return 0;
  }
  // Windows asks for a buffer of 144 bytes.
  std::strncpy(lpTempFileName, name.c_str(), 143);
  // strncpy adds no terminator when the name fills all 143 bytes.
  lpTempFileName[143] = '\0';
  return uUnique;
}

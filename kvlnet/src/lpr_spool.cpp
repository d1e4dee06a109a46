// Spool files and the start of the LPR client.
#include "lpr_spool.h"

#include <cstring>

#include "driver_strings.h"
#include "win/dosrt.h"
#include "win/kernel.h"
#include "win/user.h"
#include "wnet_exports.h"
#include "wn_codes.h"

namespace {

// Names and creates a numbered spool file for each print job, then hands the finished file to a
// separate client program. LoadSpoolBase must have run for the profile's directory to be used.
constexpr int kSpoolBaseSize = 128;
char spool_base[kSpoolBaseSize] = "c:\\";  // the driver's data
int spool_counter = 0;

}  // namespace

void LoadSpoolBase() {
  char profile[16];
  LoadDriverString(kIdsProfileFile, profile, sizeof profile);
  GetPrivateProfileString("PELMOR", "DEFPATH", "c:\\", spool_base, sizeof spool_base, profile);
}

void ResetSpoolCounter() { spool_counter = 0; }

void SpoolDirectoryOf(LPCSTR base, LPSTR out, int size) {
  lstrcpyn(out, base, size);
  int length = lstrlen(out);
  // "c:\" becomes "c:\spool" and "d:\print" becomes "d:\print\spool".
  LPCSTR tail = length > 0 && (out[length - 1] == '\\' || out[length - 1] == '/') ? "spool" : "\\spool";
  if (length + lstrlen(tail) < size) lstrcat(out, tail);
}

int CreateLprSpoolFile(PortJob* job) {
  // Numbers run from 1 to 10000 and then start again; _lcreat empties an older file of the same
  // number.
  spool_counter = spool_counter >= kSpoolCounterMax ? 1 : spool_counter + 1;
  char directory[kSpoolBaseSize + 8];
  SpoolDirectoryOf(spool_base, directory, sizeof directory);
  struct _stat status;
  if (_stat(directory, &status) != 0) _mkdir(directory);
  char path[kSpoolPathSize];
  wsprintf(path, "%s\\temp%d", directory, spool_counter);
  HFILE file = _lcreat(path, 0);
  if (file == HFILE_ERROR) return -1;
  lstrcpyn(job->spool_path, path, sizeof job->spool_path);
  return file;
}

WORD LaunchLprClient(PortJob* job) {
  // Closed first, so that the written file is complete before the client opens it.
  _lclose(HFILE(job->handle));
  char command[16 + sizeof job->port_name + kSpoolPathSize];
  wsprintf(command, "kvllpr %s %s", job->port_name, job->spool_path);
  UINT started = WinExec(command, SW_SHOW);
  // WinExec reports failure below 32; a 2, file not found, becomes code 702. The job's close still
  // returns success.
  if (started < 32) ShowNetErrorBox(WORD(700 + started));
  return WN_SUCCESS;
}

// ShellExecute of a program: the only verb is opening it. The program gets
// the parameters as its command line and starts in the directory given (a
// task takes its starting directories from the task that starts it, so the
// caller's are moved there for the start and put back after).
#include <string>

#include "win/dosrt.h"
#include "win/kernel.h"
#include "win/shellapi.h"
#include "win/types.h"

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  if (operation && lstrcmpi(operation, "open") != 0) return HINSTANCE(SE_ERR_NOASSOC);
  if (!file || !*file) return HINSTANCE(2);  // file not found
  std::string line = file;
  if (line.find(' ') != std::string::npos) line = '"' + line + '"';
  if (parameters && *parameters) line += std::string(" ") + parameters;

  int old_drive = _getdrive();
  char old_dir[260] = {};
  bool moved = false;
  if (directory && *directory) {
    if (!_getcwd(old_dir, sizeof old_dir)) return HINSTANCE(3);  // path not found
    std::string dir = directory;
    if (dir.size() >= 2 && dir[1] == ':') {
      int drive = (dir[0] | 0x20) - 'a' + 1;
      if (drive < 1 || drive > 26 || _chdrive(drive) != 0) return HINSTANCE(3);
    }
    if (_chdir(directory) != 0) {
      _chdrive(old_drive);
      return HINSTANCE(3);
    }
    moved = true;
  }
  UINT result = WinExec(line.c_str(), UINT(show));
  if (moved) {
    _chdrive(old_drive);
    _chdir(old_dir);
  }
  return HINSTANCE(result);
}

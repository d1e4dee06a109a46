// The Windows and system directories and the mode flags.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/core.h"
#include "win/kernel.h"

namespace {
// Answers the directory calls with fixed paths through one copy routine that never truncates, and
// the mode flags with a constant.
UINT CopyOut(const std::string& text, LPSTR out, UINT size) {
  if (!out || size == 0) return UINT(text.size() + 1);
  // C:\WINDOWS has 10 characters: size 11 copies it and returns 10, size 10 writes nothing and
  // returns 11.
  if (text.size() + 1 > size) return UINT(text.size() + 1);
  memcpy(out, text.c_str(), text.size() + 1);
  return UINT(text.size());
}
}  // namespace

UINT GetWindowsDirectory(LPSTR out, UINT size) { return CopyOut("C:\\WINDOWS", out, size); }
UINT GetSystemDirectory(LPSTR out, UINT size) { return CopyOut("C:\\WINDOWS\\SYSTEM", out, size); }
DWORD GetWinFlags() { return WF_PMODE | WF_ENHANCED | WF_CPU386; }

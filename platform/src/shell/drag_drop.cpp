// Drag and drop of files: DragAcceptFiles marks the window with
// WS_EX_ACCEPTFILES; the drop handle's block is read with every length
// checked against the block's size, so a handle a program built wrongly
// gives 0 rather than reading past its end.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"
#include "win/shellapi.h"

namespace {

// The names of a drop block, or nothing when it does not hold together.
bool Names(HDROP drop, std::vector<std::string>* names, DROPFILESTRUCT* header) {
  DWORD size = GlobalSize(drop);
  const char* p = static_cast<const char*>(GlobalLock(drop));
  if (!p) return false;
  bool ok = size >= sizeof(DROPFILESTRUCT);
  if (ok) {
    memcpy(header, p, sizeof *header);
    ok = header->wSize >= 8 && header->wSize <= size;
  }
  for (DWORD at = ok ? header->wSize : size; ok && at < size && p[at];) {
    const char* end = static_cast<const char*>(memchr(p + at, 0, size - at));
    if (!end) break;
    names->emplace_back(p + at, end);
    at = DWORD(end - p) + 1;
  }
  GlobalUnlock(drop);
  return ok;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE, accept ? ex | WS_EX_ACCEPTFILES : ex & ~LONG(WS_EX_ACCEPTFILES));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  std::vector<std::string> names;
  DROPFILESTRUCT header{};
  if (!Names(drop, &names, &header)) return 0;
  if (index == 0xFFFF) return UINT(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  if (!buffer) return UINT(name.size());
  if (size == 0) return 0;
  size_t n = std::min<size_t>(name.size(), size - 1);
  memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return UINT(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  std::vector<std::string> names;
  DROPFILESTRUCT header{};
  if (!Names(drop, &names, &header)) return FALSE;
  if (point) *point = header.pt;
  return header.fInNonClientArea ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

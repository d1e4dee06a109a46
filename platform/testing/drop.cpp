// Drops of host files: the drop handle built as Windows 3.1 builds it.
#include "win16test/drop.h"

#include <cstring>

#include "dos/paths.h"

namespace win16test {

bool DropFiles(HWND hwnd, const std::vector<std::string>& host_paths, POINT client, bool non_client) {
  // A window that does not accept files gets no message, and the call returns false.
  if (!(GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return false;
  std::string names;
  for (auto& host : host_paths) {
    auto dos = win16::dos::DosFromHost(host);
    // One path without a DOS name cancels the whole drop, before memory is taken.
    if (!dos) return false;
    names += *dos;
    names.push_back('\0');
  }
  // A second zero ends the list: "C:\A\0C:\B\0\0".
  names.push_back('\0');
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, DWORD(sizeof(DROPFILESTRUCT) + names.size()));
  auto* p = static_cast<char*>(GlobalLock(block));
  if (!p) return false;
  // The first field is the offset of the names, which follow the header directly.
  DROPFILESTRUCT header{WORD(sizeof(DROPFILESTRUCT)), client, WORD(non_client ? 1 : 0)};
  memcpy(p, &header, sizeof header);
  memcpy(p + sizeof header, names.data(), names.size());
  GlobalUnlock(block);
  // Once posted, the block belongs to the receiver, which frees it with DragFinish.
  return PostMessage(hwnd, WM_DROPFILES, WPARAM(block), 0) != 0;
}

}  // namespace win16test

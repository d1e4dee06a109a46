// The slot exports: reserving, addressing, releasing and naming sessions,
// and the service switch.
#include <cstring>

#include "engine_state.h"
#include "transfer.h"

using namespace ftpd;

// Lets the host application reserve a slot, attach its window and notice message to it, read the
// client's address and give the slot back. The calls share the slot records: GETSESSIONHANDLE
// turns the first free slot into a reserved one, and RELEASESESSIONHANDLE ends what the slot was
// doing before it marks it free. A call given an invalid handle returns FALSE and changes nothing.
BOOL SETSESSIONWINDOW(FtpdSessionHandle handle, HWND hwnd) {
  if (!ValidHandle(handle)) return FALSE;
  Slot(handle).app_window = hwnd;
  return TRUE;
}

BOOL SETCOMMANDNOTIFYMSG(FtpdSessionHandle handle, UINT message) {
  if (!ValidHandle(handle)) return FALSE;
  Slot(handle).notify_message = message;
  return TRUE;
}

BOOL RELEASESESSIONHANDLE(FtpdSessionHandle handle) {
  if (!ValidHandle(handle)) return FALSE;
  FtpdSession& s = Slot(handle);
  // A handler of this slot that is waiting sees the change and stops.
  NextConnection(handle);
  EndTransfer(handle, true);
  if (s.control_socket != INVALID_SOCKET) {
    closesocket(s.control_socket);
    s.control_socket = INVALID_SOCKET;
  }
  s.state = kSlotFree;
  s.fill_count = 0;
  s.logged_in = 0;
  s.user_refused = 0;
  s.need_user = 0;
  s.quitting = 0;
  s.discarding = 0;
  return TRUE;
}

FtpdSessionHandle GETSESSIONHANDLE() {
  for (int i = 0; i < kSlotCount; ++i) {
    if (Slot(i).state != kSlotFree) continue;
    Slot(i).state = kSlotReserved;
    return i;
  }
  return -1;
}

int SETSERVICEFLAG(int flag) {
  g_engine.service_flag = flag;
  return g_engine.service_flag;
}

BOOL QUERYCLIENTNAME(FtpdSessionHandle handle, LPSTR buffer) {
  if (!ValidHandle(handle) || !buffer) return FALSE;
  SOCKET control = Slot(handle).control_socket;
  if (control == INVALID_SOCKET) return FALSE;
  sockaddr_in peer{};
  int length = sizeof peer;
  if (getpeername(control, reinterpret_cast<sockaddr*>(&peer), &length) == SOCKET_ERROR) return FALSE;
  const char* text = inet_ntoa(peer.sin_addr);
  if (!text) return FALSE;
  lstrcpyn(buffer, text, 16);
  return TRUE;
}

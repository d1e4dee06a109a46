// Accepting clients and the control connection's notices.
#include "connections.h"

#include <cstdio>

#include "engine_state.h"
#include "hidden_window.h"
#include "line_reader.h"
#include "notify.h"
#include "reply.h"
#include "socket_errors.h"
#include "transfer.h"

namespace ftpd {

namespace {

// Takes a client from the listening socket into a reserved slot, greets it, and then has its
// socket notices sent to the slot's hidden window, where each one leads to reading commands or
// ending the connection. A slot goes from reserved to connected and back to reserved. Its
// generation is raised on both changes, so a hold taken for one client never matches the next.
void VersionText(char (&text)[40]) {
  DWORD version = GetVersion();
  std::snprintf(text, sizeof text, "%s (Windows %d.%d)", "3.3", int(LOBYTE(LOWORD(version))),
                int(HIBYTE(LOWORD(version))));
}

int FirstReservedSlot() {
  // Only reserved slots qualify; a free slot takes no client.
  for (int i = 0; i < kSlotCount; ++i)
    if (Slot(i).state == kSlotReserved) return i;
  return -1;
}

// Readies a reserved slot for a new connection. Whatever the slot's earlier
// connection left (a transfer still running, its file, its table entry) is
// ended first, so that it can never reach the new client.
bool PrepareSlot(int slot, SOCKET control) {
  FtpdSession& s = Slot(slot);
  EndTransfer(slot, true);
  if (s.hidden_window) DestroyWindow(s.hidden_window);
  s.hidden_window = CreateHiddenWindow();
  // The state is still reserved here, so a later client can try this slot again; the caller closes
  // the socket.
  if (!s.hidden_window) return false;
  // Without a new generation, an old hold would look valid again once the state below is
  // connected.
  NextConnection(slot);
  s.control_socket = control;
  s.state = kSlotConnected;
  s.command_buffer[0] = '\0';
  s.fill_count = 0;
  s.port_port = 0;
  s.port_address = 0;
  s.open_file = kNoFile;
  s.rename_from[0] = '\0';
  s.data_step = nullptr;
  s.no_more_data = 0;
  s.logged_in = 0;
  s.user_refused = 0;
  s.need_user = 0;
  s.quitting = 0;
  s.discarding = 0;
  // Offset 0 lies in the window's extra bytes, so the window class must set aside at least one
  // word there.
  SetWindowWord(s.hidden_window, 0, WORD(slot));
  return true;
}

}  // namespace

LRESULT AcceptClient() {
  sockaddr_in peer{};
  int length = sizeof peer;
  SOCKET client = accept(g_engine.listening_socket, reinterpret_cast<sockaddr*>(&peer), &length);
  if (client == INVALID_SOCKET) return 0;
  // No slot is chosen yet, so the refusals go out with slot -1 straight to the socket.
  if (!g_engine.service_flag) {
    SendReply(-1, client, 550, "%s%s", "FTP server is disabled.  ", "Please try again.");
    closesocket(client);
    return 0;
  }
  int slot = FirstReservedSlot();
  char version[40];
  VersionText(version);
  if (slot < 0) {
    SendReply(-1, client, 500, "Vantrel Pelmor %s FTP server busy, connection aborted.", version);
    closesocket(client);
    return 0;
  }
  if (!PrepareSlot(slot, client)) {
    closesocket(client);
    return 0;
  }
  // Must follow PrepareSlot, which raises the generation; an earlier hold would already be stale.
  ClientHold hold = HoldClient(slot);
  Reply(slot, 220, "Vantrel Pelmor %s FTP server ready", version);
  // The client was lost during the greeting, and the slot may have changed hands, so neither is
  // touched here.
  if (!StillHeld(hold)) return 0;
  if (WSAAsyncSelect(client, Slot(slot).hidden_window, kMsgControl, FD_READ | FD_CLOSE) == SOCKET_ERROR) {
    // Without notices the connection could never be served: end it.
    LogSocketError(slot, "WSAAsyncSelect()");
    EndConnection(slot);
    return 0;
  }
  return 1;
}

LRESULT EndConnection(int slot) {
  FtpdSession& s = Slot(slot);
  // A repeated call ends here, so the application hears of each ended connection once.
  if (s.control_socket == INVALID_SOCKET) return 0;
  closesocket(s.control_socket);
  s.control_socket = INVALID_SOCKET;
  // Handlers still waiting further up the stack find their hold broken and stop. A running
  // transfer and the hidden window are left for PrepareSlot to clear.
  NextConnection(slot);
  s.state = kSlotReserved;
  s.command_buffer[0] = '\0';
  s.fill_count = 0;
  s.no_more_data = 0;
  s.logged_in = 0;
  s.user_refused = 0;
  s.need_user = 0;
  s.quitting = 0;
  s.discarding = 0;
  // Comes last, so the application finds the slot already reset and reserved during this notice.
  NotifyApplication(slot, FTPD_CMD_QUIT);
  return 1;
}

LRESULT ControlEvent(int slot, WPARAM socket, LPARAM event) {
  FtpdSession& s = Slot(slot);
  // A late notice for an earlier socket of this slot is dropped.
  if (SOCKET(socket) != s.control_socket) return 0;
  switch (WSAGETSELECTEVENT(event)) {
    case FD_READ: {
      if (s.state != kSlotConnected) return 0;
      ClientHold hold = HoldClient(slot);
      // Notices are turned off while commands run, so messages pumped by a handler cannot start a
      // second reader on the same buffer. Turning them on again brings a new FD_READ if input is
      // still waiting.
      WSAAsyncSelect(s.control_socket, s.hidden_window, 0, 0);
      RunCommandReader(slot);
      if (StillHeld(hold))
        WSAAsyncSelect(s.control_socket, s.hidden_window, kMsgControl, FD_READ | FD_CLOSE);
      return 1;
    }
    case FD_CLOSE:
      if (WSAGETSELECTERROR(event)) {
        WSASetLastError(WSAGETSELECTERROR(event));
        LogSocketError(slot, "recv()");
      }
      return EndConnection(slot);
    default:
      return 1;
  }
}

}  // namespace ftpd

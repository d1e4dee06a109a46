// Starting and ending the engine: SERVERSTARTUP with its listener on port
// 21, SERVERCLEANUP, the library's entry and exit.
#include "startup.h"

#include "engine_state.h"
#include "hidden_window.h"
#include "socket_errors.h"
#include "transfer.h"

namespace ftpd {

namespace {

// Undoes a listener that could not be completed, so that a later
// SERVERSTARTUP tries again instead of reporting a dead listener as working.
BOOL FailListener(const char* call_name) {
  ShowSocketError(call_name);
  if (g_engine.listening_socket != INVALID_SOCKET) {
    closesocket(g_engine.listening_socket);
    g_engine.listening_socket = INVALID_SOCKET;
  }
  return FALSE;
}

}  // namespace

BOOL LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  g_engine.instance = instance;
  return TRUE;
}

int Wep(int) {
  if (g_engine.listening_socket != INVALID_SOCKET) closesocket(g_engine.listening_socket);
  for (int i = 0; i < kSlotCount; ++i) {
    EndTransfer(i, true);
    if (Slot(i).control_socket != INVALID_SOCKET) closesocket(Slot(i).control_socket);
  }
  for (; g_engine.startup_count > 0; --g_engine.startup_count) WSACleanup();
  // The library's windows and class go with it; a later load starts afresh.
  HINSTANCE instance = g_engine.instance;
  g_engine = EngineData{};
  g_engine.instance = instance;
  return 1;
}

}  // namespace ftpd

using namespace ftpd;

BOOL SERVERSTARTUP() {
  WSADATA data{};
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return FALSE;
  if (LOBYTE(data.wVersion) != 1 || HIBYTE(data.wVersion) != 1) {
    WSACleanup();
    return FALSE;
  }
  ++g_engine.startup_count;
  if (g_engine.listening_socket != INVALID_SOCKET) return TRUE;

  for (int i = 0; i < kSlotCount; ++i) {
    FtpdSession& s = Slot(i);
    s.hidden_window = 0;
    s.app_window = 0;
    s.state = kSlotFree;
    s.command_buffer[0] = '\0';
    s.fill_count = 0;
    s.control_socket = INVALID_SOCKET;
    s.data_socket = INVALID_SOCKET;
  }
  if (!g_engine.listener_window) g_engine.listener_window = CreateHiddenWindow();
  if (!g_engine.listener_window) return FALSE;

  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener == INVALID_SOCKET) return FailListener("socket()");
  g_engine.listening_socket = listener;
  if (WSAAsyncSelect(listener, g_engine.listener_window, kMsgAccept, FD_ACCEPT) == SOCKET_ERROR)
    return FailListener("WSAAsyncSelect()");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = INADDR_ANY;
  address.sin_port = htons(IPPORT_FTP);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
    return FailListener("bind()");
  if (listen(listener, 3) == SOCKET_ERROR) return FailListener("listen()");
  return TRUE;
}

void SERVERCLEANUP() {
  if (g_engine.startup_count > 0) --g_engine.startup_count;
}

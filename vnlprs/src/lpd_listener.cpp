// Start and end of the engine: Windows Sockets, the hidden listener window
// that hears of new connections, the listening socket on port 515, and the
// accepting of a connection into a free slot.
#include <cstdio>

#include "lpd_engine.h"

namespace {

constexpr char kListenerClass[] = "LPR_ListenWnd";
constexpr char kListenerTitle[] = "Vantrel LPR ListenWnd";
constexpr u_short kLpdPort = 515;

// The engine of this instance, for the listener window's procedure.
thread_local LpdEngine* t_engine = nullptr;

LRESULT CALLBACK ListenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LpdEngine* e = t_engine;
  if (e && message == WM_LPD_ACCEPT) {
    if (WSAGETSELECTEVENT(lParam) == FD_ACCEPT) AcceptConnection(*e);
    return 0;
  }
  if (e && message == WM_LPD_SOCKET) {
    // A slot's socket has bytes or was closed: the next idle step polls.
    e->bWork = true;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool Failed(LpdEngine& e, const char* call) {
  char text[128];
  wsprintf(text, "Function %s failed. Error Code = %d", call, WSAGetLastError());
  MessageBox(e.hwndMain, text, nullptr, MB_OK | MB_ICONSTOP);
  if (e.listener != INVALID_SOCKET) closesocket(e.listener);
  e.listener = INVALID_SOCKET;
  return false;
}

}  // namespace

void ResetEngine(LpdEngine& e) {
  for (LpdSlot& s : e.slots) s = LpdSlot{};
  for (LpdPrinter& p : e.printers) {
    p.nHead = -1;
    p.nFill = 0;
    p.nRetry = 0;
  }
  for (LpdJob& j : e.jobs) j = LpdJob{};
  e.nQueued = 0;
  e.nNextSpool = 0;
}

bool StartListening(LpdEngine& e, HINSTANCE hInstance) {
  t_engine = &e;
  WSADATA data;
  if (WSAStartup(0x0101, &data) != 0) return false;
  if (data.wVersion != 0x0101) {
    WSACleanup();
    return false;
  }
  ++e.nStartups;

  WNDCLASS existing;
  if (!GetClassInfo(hInstance, kListenerClass, &existing)) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ListenerProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = kListenerClass;
    if (!RegisterClass(&wc)) return false;
  }
  e.hwndListener = CreateWindow(kListenerClass, kListenerTitle, WS_OVERLAPPED | WS_MINIMIZE, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInstance, nullptr);
  if (!e.hwndListener) return false;

  e.listener = socket(AF_INET, SOCK_STREAM, 0);
  if (e.listener == INVALID_SOCKET) return Failed(e, "socket()");
  if (WSAAsyncSelect(e.listener, e.hwndListener, WM_LPD_ACCEPT, FD_ACCEPT) == SOCKET_ERROR)
    return Failed(e, "WSAAsyncSelect()");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(kLpdPort);
  if (bind(e.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
    return Failed(e, "bind()");
  if (listen(e.listener, 3) == SOCKET_ERROR) return Failed(e, "listen()");
  return true;
}

void StopEngine(LpdEngine& e) {
  for (int n = 0; n < kSlots; ++n)
    if (e.slots[n].nState != kSlotFree) CloseSlot(e, n, CloseReply::kFailure);
  for (int p = 0; p < kPrinters; ++p)
    while (e.printers[p].nHead >= 0) RemoveJob(e, p, e.printers[p].nHead);
  if (e.listener != INVALID_SOCKET) closesocket(e.listener);
  e.listener = INVALID_SOCKET;
  if (e.hwndListener && IsWindow(e.hwndListener)) DestroyWindow(e.hwndListener);
  e.hwndListener = 0;
  for (; e.nStartups > 0; --e.nStartups) WSACleanup();
  if (t_engine == &e) t_engine = nullptr;
}

void AcceptConnection(LpdEngine& e) {
  SOCKET s = accept(e.listener, nullptr, nullptr);
  if (s == INVALID_SOCKET) return;
  for (int n = 0; n < kSlots; ++n) {
    LpdSlot& slot = e.slots[n];
    if (slot.nState != kSlotFree) continue;
    slot = LpdSlot{};
    slot.s = s;
    slot.nState = kSlotCommand;
    slot.nCountdown = e.nTimeout;
    // The slot is read by the idle poll; its notices only wake the loop so
    // that an idle server waits instead of polling.
    WSAAsyncSelect(s, e.hwndListener, WM_LPD_SOCKET, FD_READ | FD_CLOSE);
    e.bWork = true;
    return;
  }
  closesocket(s);
}

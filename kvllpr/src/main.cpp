// KVLLPR (and KVLLPR95, the same source built for Win32): WinMain, the
// hidden window and its procedure, and the clean-up that ends the program.
#include <cstring>

#include "client_state.h"
#include "spool_check.h"
#include "win/dosrt.h"
#include "windows.h"

#ifdef KVLLPR_WIN32
#define KVLLPR_MODULE_NAME "KVLLPR95"
#define KVLLPR_WNDPROC_NAME "LprAPIWndProc"
#else
#define KVLLPR_MODULE_NAME "KVLLPR"
#define KVLLPR_WNDPROC_NAME "LPRAPIWNDPROC"
#endif

namespace {

constexpr char kClassName[] = "Vantrel LPR";
thread_local ClientState* instance_state = nullptr;  // the instance's state block

// The next word of a command line split at blanks and tabs.
LPCSTR NextWord(LPCSTR line, LPSTR word, int size) {
  while (*line == ' ' || *line == '\t') ++line;
  int n = 0;
  while (*line && *line != ' ' && *line != '\t') {
    if (n < size - 1) word[n++] = *line;
    ++line;
  }
  word[n] = 0;
  return line;
}

LRESULT LPRAPIWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ClientState* s = instance_state;
  switch (msg) {
    case WM_CREATE:
      SetTimer(hwnd, kTimerStart, kStepDelayMs, nullptr);
      return 0;
    case WM_TIMER:
      if (!s) {
        KillTimer(hwnd, wParam);
        return 0;
      }
      if (wParam == kTimerStart) {
        KillTimer(hwnd, kTimerStart);
        s->window = hwnd;
        StartJob(s);
      } else if (wParam == kTimerChunk) {
        OnChunkTimer(s);
      } else if (wParam == kTimerReply) {
        OnReplyTimeout(s);
      }
      return 0;
    case WM_LPR_SOCKET:
      if (s && SOCKET(wParam) == s->socket) OnSocketNotice(s, LOWORD(lParam));
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int LprWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int) {
  if (!command_line || !command_line[0]) return 0;
  ClientState* s = new ClientState{};
  s->socket = INVALID_SOCKET;
  s->source_port = 1023;
  s->banner = 1;
  s->type_letter = 'f';
  s->spool_file = -1;
  s->instance = instance;
  LPCSTR rest = NextWord(command_line, s->port_name, sizeof s->port_name);
  NextWord(rest, s->spool_path, sizeof s->spool_path);
  instance_state = s;
  if (!previous) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &LPRAPIWNDPROC;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
  }
  HWND hwnd = CreateWindow(kClassName, "Vantrel LPR", WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 0, 0, 0, 0, 0, 0,
                           instance, nullptr);
  if (!hwnd) {
    instance_state = nullptr;
    delete s;
    return 0;
  }
  s->window = hwnd;
  ShowWindow(hwnd, SW_HIDE);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return int16_t(msg.wParam);
}

const ExportEntry kExports[] = {
    {1, KVLLPR_WNDPROC_NAME, reinterpret_cast<FARPROC>(&LPRAPIWNDPROC)},
};

const ModuleDescriptor kModule = {
    KVLLPR_MODULE_NAME, MODULE_PROGRAM, nullptr, nullptr, &LprWinMain, kExports, 1, nullptr,
};
WIN_MODULE(kModule)

}  // namespace

ClientState* State() { return instance_state; }

void CleanUp(ClientState* s) {
  KillTimer(s->window, kTimerChunk);
  KillTimer(s->window, kTimerReply);
  if (s->socket != INVALID_SOCKET) closesocket(s->socket);
  if (s->sockets_started) WSACleanup();
  if (s->spool_file >= 0) _close(s->spool_file);
  // The job is not kept, whether it went or not; a file that is no spool
  // file of the driver is left where it is.
  if (IsDriverSpoolFile(s->spool_path)) _unlink(s->spool_path);
  s->done = 1;
  instance_state = nullptr;
  delete s;
  PostQuitMessage(0);
}

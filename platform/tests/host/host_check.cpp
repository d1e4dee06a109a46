// A program module for the host program's test: it checks its command line,
// runs a message loop with a timer and a second instance of itself, and
// returns 0 when everything held.
#include <cstring>
#include <string>

#include "windows.h"

namespace {

LRESULT CheckProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    KillTimer(hwnd, 1);
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int CheckWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR args, int) {
  // The second instance only proves that WinExec of a suite module starts a task.
  if (previous) return 0;
  if (std::string(args) == "fail") return -1;
  if (std::string(args) != "alpha beta") return 3;
  if (WinExec("HOSTCHECK second", SW_SHOW) < 32) return 4;
  WNDCLASS wc{};
  wc.lpfnWndProc = CheckProc;
  wc.hInstance = instance;
  wc.lpszClassName = "HostCheck";
  if (!RegisterClass(&wc)) return 5;
  HWND hwnd = CreateWindow("HostCheck", "host check", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, instance, nullptr);
  if (!hwnd || !SetTimer(hwnd, 1, 50, nullptr)) return 6;
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return 0;
}

const ModuleDescriptor kHostCheck = {"HOSTCHECK", MODULE_PROGRAM, nullptr, nullptr, CheckWinMain, nullptr, 0, nullptr};
WIN_MODULE(kHostCheck)

}  // namespace

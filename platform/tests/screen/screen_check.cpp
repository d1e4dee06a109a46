// A program module for the display's end-to-end test: a window with a line
// of text; once it has painted it writes "ready" with where its client area
// is on the screen; a click in it writes the click's client co-ordinates,
// saves the screen with SaveScreenBitmap, and the program ends once the
// test has written "quit". Its one
// argument is the host directory to write to.
#include <cstdio>
#include <string>

#include "display/display.h"
#include "windows.h"

namespace {

thread_local std::string t_dir;
thread_local bool t_ready = false;

void Write(const std::string& name, const std::string& text) {
  std::string temp = t_dir + "/" + name + ".tmp";
  if (FILE* f = fopen(temp.c_str(), "w")) {
    fputs(text.c_str(), f);
    fclose(f);
    rename(temp.c_str(), (t_dir + "/" + name).c_str());
  }
}

LRESULT CheckProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      SetBkMode(hdc, TRANSPARENT);
      TextOut(hdc, 10, 10, "Hello from the screen", 21);
      EndPaint(hwnd, &ps);
      if (!t_ready) {
        t_ready = true;
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        win16::display::Flush();
        Write("ready", std::to_string(origin.x) + " " + std::to_string(origin.y));
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      win16::display::Flush();
      win16::SaveScreenBitmap((t_dir + "/screen.bmp").c_str());
      Write("clicked", std::to_string(SHORT(LOWORD(lParam))) + " " + std::to_string(SHORT(HIWORD(lParam))));
      SetTimer(hwnd, 1, 20, nullptr);
      return 0;
    }
    case WM_TIMER:
      // The test has looked at the X window and says so with a file.
      if (FILE* f = fopen((t_dir + "/quit").c_str(), "r")) {
        fclose(f);
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int CheckWinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int show) {
  t_dir = args;
  WNDCLASS wc{};
  wc.lpfnWndProc = CheckProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = "ScreenCheck";
  if (!RegisterClass(&wc)) return 2;
  HWND hwnd = CreateWindow("ScreenCheck", "Screen check", WS_OVERLAPPEDWINDOW, 40, 30, 320, 200, 0, 0, instance,
                           nullptr);
  if (!hwnd) return 3;
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

const ModuleDescriptor kScreenCheck = {"SCREENCHECK", MODULE_PROGRAM, nullptr, nullptr, CheckWinMain, nullptr, 0,
                                       nullptr};
WIN_MODULE(kScreenCheck)

}  // namespace

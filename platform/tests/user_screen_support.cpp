/*
 * Windows of the registered class share one window procedure, which logs each message and paints
 * from a table of colours keyed by window handle. Tests empty the log, set colours, provoke
 * messages, then filter the log or read pixels back. Log and table outlive both windows and
 * sessions, so a test must clear the log itself.
 */
#include "user_screen_support.h"

namespace screentest {

std::vector<Got>& Log() {
  static std::vector<Got> log;
  return log;
}

std::map<HWND, COLORREF>& Colours() {
  static std::map<HWND, COLORREF> colours;
  return colours;
}

namespace {
LRESULT RecordedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Got got{hwnd, msg, wParam, lParam, RECT{0, 0, 0, 0}};
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    got.paint = ps.rcPaint;
    RECT r;
    GetClientRect(hwnd, &r);
    // A window without a colour gets an entry of 0 here and paints black.
    HBRUSH b = CreateSolidBrush(Colours()[hwnd]);
    FillRect(hdc, &r, b);
    DeleteObject(b);
    EndPaint(hwnd, &ps);
    Log().push_back(got);
    return 0;
  }
  // Logged before the default handling, so messages sent from inside it come later in the log.
  Log().push_back(got);
  if (msg == WM_LBUTTONDOWN && (GetWindowWord(hwnd, GWW_ID) & kTakesFocus)) SetFocus(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
}  // namespace

void RegisterRecorded(HINSTANCE instance, UINT class_style, const char* name) {
  WNDCLASS wc{};
  wc.style = class_style;
  wc.lpfnWndProc = &RecordedProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

std::vector<Got> Of(UINT message, HWND hwnd) {
  std::vector<Got> out;
  for (const Got& g : Log())
    if (g.message == message && (!hwnd || g.hwnd == hwnd)) out.push_back(g);
  return out;
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  COLORREF c = GetPixel(screen, x, y);
  DeleteDC(screen);
  return c;
}

}  // namespace screentest

// Shared pieces of the screen tests: a window class whose windows record
// what they receive and paint themselves in a colour of their own, and a
// look at the screen's pixels.
#pragma once

#include <map>
#include <vector>

#include "windows.h"

namespace screentest {

struct Got {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  RECT paint;  // rcPaint of a WM_PAINT
};

// The windows of class "Recorded" fill their client area with their colour
// when asked to paint, and record every message in log(). A window that
// takes the focus on a click does so when its id has kTakesFocus.
constexpr WORD kTakesFocus = 0x100;
std::vector<Got>& Log();
std::map<HWND, COLORREF>& Colours();
void RegisterRecorded(HINSTANCE instance, UINT class_style = 0, const char* name = "Recorded");
std::vector<Got> Of(UINT message, HWND hwnd = 0);
COLORREF ScreenPixel(int x, int y);

}  // namespace screentest

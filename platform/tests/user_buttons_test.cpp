// A radio button's box is round, as Windows 3.1 draws it: its corners show
// the background, its dot only when checked.
#include <gtest/gtest.h>

#include "windows.h"
#include "win16test/testing.h"

namespace {

// The box is 12 pixels across and centred in a control 20 high, so top is 4: its corners are (0,
// 4) and (11, 15), its middle row is 9. On that row, once checked, x = 3 and x = 5 are dot while x
// = 2 is still the inside colour.
TEST(Buttons, RadioButtonsAreRoundWithADotWhenChecked) {
  win16test::Session session;
  HWND parent = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, session.instance(), nullptr);
  HWND radio = CreateWindow("BUTTON", "One", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 10, 10, 100, 20, parent, HMENU(1),
                            session.instance(), nullptr);
  ASSERT_TRUE(radio);
  const int top = (20 - 12) / 2;
  auto pixel = [&](int x, int y) {
    // Paint what is pending first; otherwise a read just after BM_SETCHECK could still see the
    // button without its dot.
    UpdateWindow(radio);
    HDC dc = GetDC(radio);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(radio, dc);
    return c;
  };
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), inside = GetSysColor(COLOR_WINDOW),
                 dot = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_NE(pixel(0, top), frame) << "a corner is outside the circle";
  EXPECT_NE(pixel(11, top + 11), frame);
  EXPECT_EQ(pixel(5, top), frame);
  EXPECT_EQ(pixel(0, top + 5), frame);
  EXPECT_EQ(pixel(5, top + 5), inside);
  SendMessage(radio, BM_SETCHECK, 1, 0);
  EXPECT_EQ(pixel(5, top + 5), dot);
  EXPECT_EQ(pixel(3, top + 5), dot);
  EXPECT_EQ(pixel(2, top + 5), inside);
  DestroyWindow(parent);
}

}  // namespace

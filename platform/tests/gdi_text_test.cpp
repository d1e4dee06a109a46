// Text: fixed metrics of the stock and mapped fonts, extents that add up
// and do not depend on the DC, glyphs drawn without anti-aliasing inside
// their cell, ExtTextOut's opaque and clipped rectangle, DrawText's layout.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

// Text is measured and drawn on a display DC, and the results are checked against fixed sizes,
// against each other and pixel by pixel with GetPixel. SetUp gives each test a new DC over a white
// area, so any other colour found there was drawn by the test. Colours, background mode and
// selected font stay in the DC from one call to the next, so later steps in a test depend on
// earlier ones. Rect narrows its arguments to the 16-bit fields of RECT.
RECT Rect(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

class Text : public ::testing::Test {
 protected:
  // The white fill covers every coordinate the tests read, and the pixel checks take white to mean
  // untouched.
  void SetUp() override {
    screen_ = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    RECT all = Rect(0, 0, 800, 600);
    FillRect(screen_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  // Runs before session_ is destroyed, so the DC is deleted while the session still exists.
  void TearDown() override { DeleteDC(screen_); }
  win16test::Session session_;
  HDC screen_ = 0;
};

TEST_F(Text, StockFontsHaveFixedMetrics) {
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(screen_, &tm));  // a fresh DC has the system font
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAveCharWidth, 8);  // dialog base units of 8x16
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmExternalLeading, 0);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  // SelectObject returns the font it replaces, which proves that the new DC held the system font.
  // The fixed font stays selected for the checks below.
  EXPECT_EQ(SelectObject(screen_, GetStockObject(SYSTEM_FIXED_FONT)), GetStockObject(SYSTEM_FONT));
  ASSERT_TRUE(GetTextMetrics(screen_, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAveCharWidth, 8);
  EXPECT_EQ(tm.tmMaxCharWidth, 8);
  // In a fixed-pitch font the width is 8 times the length: "Hello, world" has 12 characters and
  // must measure 96.
  for (const char* s : {"i", "W", "Hello, world", "C:\\VANTREL\\SPOOL"})
    EXPECT_EQ(LOWORD(GetTextExtent(screen_, s, int(strlen(s)))), 8 * strlen(s)) << s;
  char face[LF_FACESIZE];
  EXPECT_GT(GetTextFace(screen_, sizeof face, face), 0);

  // The dialog templates' 8-point "MS Sans Serif" and "Helv".
  for (const char* name : {"MS Sans Serif", "Helv"}) {
    // A negative height asks for the character height without internal leading: 8 points at 96
    // dots an inch are 10.67, rounded to 11. The whole cell is taller, 13.
    HFONT f = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, name);
    HGDIOBJ old = SelectObject(screen_, f);
    ASSERT_TRUE(GetTextMetrics(screen_, &tm));
    EXPECT_EQ(tm.tmHeight, 13) << name;
    EXPECT_EQ(tm.tmAveCharWidth, 7) << name;
    EXPECT_EQ(HIWORD(GetTextExtent(screen_, "Ag", 2)), 13);
    SelectObject(screen_, old);
    DeleteObject(f);
  }
}

TEST_F(Text, ExtentsAddUpAndAreTheSameInEveryDC) {
  const std::string text = "Transfer complete: 1,234 bytes";
  DWORD whole = GetTextExtent(screen_, text.c_str(), int(text.size()));
  EXPECT_EQ(HIWORD(whole), 16);
  int sum = 0;
  // The widths of single characters must add up to that of the string, so no kerning or overhang
  // may enter the measurement.
  for (char c : text) sum += LOWORD(GetTextExtent(screen_, &c, 1));
  EXPECT_EQ(LOWORD(whole), sum);
  EXPECT_GT(LOWORD(GetTextExtent(screen_, "W", 1)), LOWORD(GetTextExtent(screen_, "i", 1)));  // proportional
  // An empty string has no width but still reports the line height.
  EXPECT_EQ(GetTextExtent(screen_, "", 0), DWORD(MAKELONG(0, 16)));
  HDC mem = CreateCompatibleDC(0);
  // The new memory DC has the same default font, so the packed width and height must match those
  // of the display.
  EXPECT_EQ(GetTextExtent(mem, text.c_str(), int(text.size())), whole);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint(mem, text.c_str(), int(text.size()), &size));
  EXPECT_EQ(size.cx, LOWORD(whole));
  DeleteDC(mem);
}

TEST_F(Text, GlyphsAreDrawnInTheTextColourOnlyInsideTheirCell) {
  SetTextColor(screen_, RGB(0, 0, 128));
  SetBkColor(screen_, RGB(255, 255, 0));
  const char* s = "Wg";
  const int width = LOWORD(GetTextExtent(screen_, s, 2));
  ASSERT_TRUE(TextOut(screen_, 100, 50, s, 2));
  std::set<COLORREF> inside;
  // The cell is 16 rows high, so rows 50 to 65 belong to it and rows 49 and 66 are the first
  // outside.
  for (int y = 50; y < 66; ++y)
    for (int x = 100; x < 100 + width; ++x) inside.insert(GetPixel(screen_, x, y));
  // Comparing the whole set demands that both colours occur and that no third one does.
  EXPECT_EQ(inside, (std::set<COLORREF>{RGB(0, 0, 128), RGB(255, 255, 0)}));  // no blended pixels
  for (int x = 95; x < 100 + width + 5; ++x) {
    EXPECT_EQ(GetPixel(screen_, x, 49), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(screen_, x, 66), RGB(255, 255, 255));
  }
  // Transparent: only the glyphs' pixels change.
  SetBkMode(screen_, TRANSPARENT);
  ASSERT_TRUE(TextOut(screen_, 100, 100, s, 2));
  std::set<COLORREF> seen;
  for (int y = 100; y < 116; ++y)
    for (int x = 100; x < 100 + width; ++x) seen.insert(GetPixel(screen_, x, y));
  // The background colour is still yellow; finding white in its place shows that transparent mode
  // left those pixels alone.
  EXPECT_EQ(seen, (std::set<COLORREF>{RGB(0, 0, 128), RGB(255, 255, 255)}));
}

TEST_F(Text, ExtTextOutFillsAndClipsToItsRectangle) {
  SetBkColor(screen_, RGB(0, 0, 128));
  SetTextColor(screen_, RGB(255, 255, 255));
  RECT item = Rect(10, 200, 60, 216);
  const char* s = "A long list item that does not fit";
  // The text starts 2 pixels right of the rectangle, so column 10 can only get its colour from the
  // opaque fill.
  ASSERT_TRUE(ExtTextOut(screen_, 12, 200, ETO_OPAQUE | ETO_CLIPPED, &item, s, UINT(strlen(s)), nullptr));
  EXPECT_EQ(GetPixel(screen_, 10, 200), RGB(0, 0, 128));
  // Right and bottom are exclusive: (59,215) is the last pixel inside, while column 60 and row 216
  // must stay white.
  EXPECT_EQ(GetPixel(screen_, 59, 215), RGB(0, 0, 128));
  for (int y = 195; y < 225; ++y) EXPECT_EQ(GetPixel(screen_, 60, y), RGB(255, 255, 255)) << y;
  for (int x = 0; x < 100; ++x) EXPECT_EQ(GetPixel(screen_, x, 216), RGB(255, 255, 255)) << x;
  // Without ETO_CLIPPED the text runs on past the rectangle.
  RECT small = Rect(10, 300, 20, 316);
  SetBkMode(screen_, TRANSPARENT);
  SetTextColor(screen_, RGB(0, 0, 0));
  ExtTextOut(screen_, 10, 300, ETO_OPAQUE, &small, "MMMMMM", 6, nullptr);
  bool beyond = false;
  for (int y = 300; y < 316; ++y)
    for (int x = 20; x < 60; ++x) beyond |= GetPixel(screen_, x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(beyond);
}

TEST_F(Text, DrawTextLaysOutLinesAndMeasures) {
  RECT r = Rect(0, 0, 400, 0);
  // DT_CALCRECT only measures and writes the size into r. The pair \r\n counts as one break, so
  // two lines of 16 give 32.
  EXPECT_EQ(DrawText(screen_, "one\r\ntwo", -1, &r, DT_CALCRECT), 32);
  EXPECT_EQ(r.bottom, 32);
  EXPECT_EQ(r.right, std::max(LOWORD(GetTextExtent(screen_, "one", 3)), LOWORD(GetTextExtent(screen_, "two", 3))));
  // The previous call overwrote r, so it is set afresh before each measurement.
  r = Rect(0, 0, 400, 0);
  DrawText(screen_, "&File", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  // The & marks the underlined letter and takes no width; with DT_NOPREFIX below it is an ordinary
  // character.
  EXPECT_EQ(r.right, LOWORD(GetTextExtent(screen_, "File", 4)));
  r = Rect(0, 0, 400, 0);
  DrawText(screen_, "&File", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.right, LOWORD(GetTextExtent(screen_, "&File", 5)));
  const int word = LOWORD(GetTextExtent(screen_, "word word", 9));
  // The rectangle is exactly as wide as two words, so they must still fit on one line and only the
  // third wraps, giving 2 * 16 = 32.
  r = Rect(0, 0, word, 0);
  EXPECT_EQ(DrawText(screen_, "word word word", -1, &r, DT_CALCRECT | DT_WORDBREAK), 32);

  // Centred in a box, vertically too.
  SetTextColor(screen_, RGB(255, 0, 0));
  RECT box = Rect(100, 400, 300, 440);
  DrawText(screen_, "OK", 2, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const int w = LOWORD(GetTextExtent(screen_, "OK", 2));
  int left = 1000, right = -1, top = 1000, bottom = -1;
  for (int y = 400; y < 440; ++y)
    for (int x = 100; x < 300; ++x)
      if (GetPixel(screen_, x, y) == RGB(255, 0, 0)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_GE(left, 100 + (200 - w) / 2);
  EXPECT_LE(right, 100 + (200 - w) / 2 + w);
  // Centring 16 rows in a box of 40 leaves (40 - 16) / 2 = 12 above, so the text lies between 412
  // and 428.
  EXPECT_GE(top, 412);
  EXPECT_LE(bottom, 428);
}

}  // namespace

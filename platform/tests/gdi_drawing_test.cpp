// Drawing on the screen and in memory: lines and rectangles with exact
// colours and exclusive edges, the focus rectangle and inversions erasing
// themselves, a window DC clipped to the region USER gives it, icons, the
// objects' life in a DC, and SaveScreenBitmap's bytes.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/icons.h"
#include "gtest/gtest.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

// Checks pixel by pixel what GDI calls leave on the screen, and byte by byte what SaveScreenBitmap
// writes. The Drawing fixture starts each test with a session and a white 800x600 screen; its
// tests draw and then read back, and what a window DC draws is mostly read through the screen's
// DC. The DrawingScreen tests start sessions of their own because the screen size is a setting.
// Objects made by a test are selected out of their DC before they are deleted.
RECT Rect(int l, int t, int r, int b) { return RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// Reads row by row from the top left, without the right and bottom edges, so two grabs of the same
// area can be compared as a whole.
std::vector<COLORREF> Grab(HDC dc, int l, int t, int r, int b) {
  std::vector<COLORREF> out;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) out.push_back(GetPixel(dc, x, y));
  return out;
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen_, 0);
    RECT all = Rect(0, 0, 800, 600);
    FillRect(screen_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  // The session is a member, so it still exists when the DC is deleted here.
  void TearDown() override { DeleteDC(screen_); }
  win16test::Session session_;
  HDC screen_ = 0;
};

TEST_F(Drawing, LinesAndRectanglesLeaveOutTheirRightAndBottomEdges) {
  const COLORREF dark = RGB(64, 64, 64), white = RGB(255, 255, 255);
  HPEN pen = CreatePen(PS_SOLID, 1, dark);
  HGDIOBJ old_pen = SelectObject(screen_, pen);
  EXPECT_EQ(old_pen, GetStockObject(BLACK_PEN));
  MoveTo(screen_, 10, 10);
  LineTo(screen_, 20, 10);
  EXPECT_EQ(GetPixel(screen_, 10, 10), dark);
  EXPECT_EQ(GetPixel(screen_, 19, 10), dark);
  EXPECT_EQ(GetPixel(screen_, 20, 10), white);
  // MoveTo returns the previous position, x in the low word and y in the high word. It is (20,
  // 10): LineTo moved there although it did not paint that pixel.
  DWORD at = MoveTo(screen_, 0, 0);
  EXPECT_EQ(LOWORD(at), 20);
  EXPECT_EQ(HIWORD(at), 10);

  // An unfilled rectangle: the frame only.
  RECT inside = Rect(31, 31, 39, 39);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The red lies inside the rectangle before it is drawn, so a null brush that painted anything
  // would show at (35, 35).
  FillRect(screen_, &inside, red);
  HGDIOBJ old_brush = SelectObject(screen_, GetStockObject(NULL_BRUSH));
  // The right and bottom edges are exclusive: 30 to 40 covers pixels 30 to 39, so the frame's last
  // corner is (39, 39).
  Rectangle(screen_, 30, 30, 40, 40);
  EXPECT_EQ(GetPixel(screen_, 30, 30), dark);
  EXPECT_EQ(GetPixel(screen_, 39, 39), dark);
  EXPECT_EQ(GetPixel(screen_, 40, 35), white);
  EXPECT_EQ(GetPixel(screen_, 35, 35), RGB(255, 0, 0));
  SelectObject(screen_, red);
  Rectangle(screen_, 50, 50, 60, 60);
  EXPECT_EQ(GetPixel(screen_, 55, 55), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(screen_, 59, 55), dark);

  // The progress bar of the print programs: a black frame, a white fill and
  // a blue bar whose right edge is exclusive.
  RECT frame = Rect(12, 36, 270, 69), fill = Rect(16, 40, 266, 65), bar = Rect(16, 40, 116, 65);
  FrameRect(screen_, &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
  // A system colour's index plus 1 serves as a brush handle; the 1 keeps colour 0 from looking
  // like a null handle.
  FillRect(screen_, &fill, HBRUSH(COLOR_WINDOW + 1));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(screen_, &bar, blue);
  EXPECT_EQ(GetPixel(screen_, 12, 50), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen_, 269, 68), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen_, 13, 50), white);
  EXPECT_EQ(GetPixel(screen_, 115, 50), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(screen_, 116, 50), GetSysColor(COLOR_WINDOW));

  // The pen and the brush must leave the DC first, as an object that is still selected cannot be
  // deleted.
  SelectObject(screen_, old_brush);
  SelectObject(screen_, old_pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetStockObject(BLACK_PEN), old_pen);
}

TEST_F(Drawing, FocusRectangleAndInversionEraseThemselves) {
  RECT area = Rect(100, 100, 140, 130);
  HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(screen_, &area, grey);
  // The grab reaches 5 pixels beyond the grey area on each side, so drawing outside it would be
  // noticed too.
  const std::vector<COLORREF> before = Grab(screen_, 95, 95, 145, 135);
  RECT focus = Rect(105, 105, 135, 125);
  DrawFocusRect(screen_, &focus);
  std::vector<COLORREF> once = Grab(screen_, 95, 95, 145, 135);
  EXPECT_NE(once, before);
  EXPECT_EQ(GetPixel(screen_, 120, 115), RGB(192, 192, 192));  // the inside stays
  EXPECT_EQ(GetPixel(screen_, 105, 105), RGB(63, 63, 63));     // a dot of the frame, inverted
  DrawFocusRect(screen_, &focus);
  EXPECT_EQ(Grab(screen_, 95, 95, 145, 135), before);
  InvertRect(screen_, &focus);
  // Inverting takes each channel from 255, so 192 becomes 63. Here the whole inside changes, where
  // the focus rectangle touched only its frame.
  EXPECT_EQ(GetPixel(screen_, 120, 115), RGB(63, 63, 63));
  InvertRect(screen_, &focus);
  EXPECT_EQ(Grab(screen_, 95, 95, 145, 135), before);
  DeleteObject(grey);
}

TEST_F(Drawing, AWindowDCDrawsOnlyInsideItsClipAndMovesWithItsOrigin) {
  // The client area at (200, 100); two visible pieces of it.
  std::vector<RECT> visible = {Rect(200, 100, 260, 140), Rect(300, 100, 320, 110)};
  // The origin and the visible pieces are in screen co-ordinates, while drawing through the DC
  // uses the window's own.
  HDC dc = win16::gdi::CreateWindowDC(0x1234, POINT{200, 100}, visible, false);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(win16::gdi::DCWindow(dc), 0x1234);
  RECT all = Rect(0, 0, 200, 100);
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  // The fill would cover (200, 100) to (400, 200) of the screen, but only the two pieces may
  // change. The white pixels checked below lie right of the first piece, between the two and under
  // the second.
  FillRect(dc, &all, green);
  const COLORREF g = RGB(0, 128, 0), white = RGB(255, 255, 255);
  EXPECT_EQ(GetPixel(screen_, 200, 100), g);
  EXPECT_EQ(GetPixel(screen_, 259, 139), g);
  EXPECT_EQ(GetPixel(screen_, 260, 139), white);
  EXPECT_EQ(GetPixel(screen_, 280, 105), white);
  EXPECT_EQ(GetPixel(screen_, 310, 105), g);
  EXPECT_EQ(GetPixel(screen_, 310, 110), white);
  EXPECT_EQ(GetPixel(dc, 0, 0), g);                 // logical co-ordinates of the window
  // Reading is clipped as well: (80, 5) of the window is (280, 105) of the screen, in the gap
  // between the pieces.
  EXPECT_EQ(GetPixel(dc, 80, 5), COLORREF(CLR_INVALID));  // covered
  // Text and lines keep to the clip as well.
  SetBkMode(dc, OPAQUE);
  // Text and background share one colour, so the pixel checked is yellow whether or not a glyph
  // covers it.
  SetBkColor(dc, RGB(255, 255, 0));
  SetTextColor(dc, RGB(255, 255, 0));
  TextOut(dc, 50, 0, "clipped text", 12);
  // The text starts at x = 250 of the screen, and the clip cuts it at 260: 255 is painted and 265
  // is not.
  EXPECT_EQ(GetPixel(screen_, 255, 105), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(screen_, 265, 105), white);
  // y = 45 is row 145 of the screen, below both pieces, so no part of the line appears.
  MoveTo(dc, 0, 45);
  LineTo(dc, 200, 45);
  EXPECT_EQ(GetPixel(screen_, 250, 145), white);

  // The window moved: a new origin and visible region.
  win16::gdi::SetDCClip(dc, POINT{400, 300}, {Rect(400, 300, 410, 310)});
  FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(screen_, 409, 309), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen_, 410, 309), white);
  // The new clip replaces the old one, so the fill no longer reaches the green left at the
  // window's former place.
  EXPECT_EQ(GetPixel(screen_, 200, 100), g);
  win16::gdi::SetDCClip(dc, POINT{0, 0}, {});
  FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(screen_, 200, 100), g);  // an empty region draws nothing
  DeleteDC(dc);
  DeleteObject(green);
}

TEST_F(Drawing, IconsAreAndedWithTheirMaskAndXoredWithTheirImage) {
  // 2x2: opaque red, transparent, inverting, opaque black.
  HICON icon = win16::gdi::CreateIconObject(2, 2, {0, 1, 1, 0},
                                            {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)});
  ASSERT_NE(icon, 0);
  RECT back = Rect(0, 0, 2, 2);
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  FillRect(screen_, &back, b);
  // Each pixel becomes the screen ANDed with the mask, then XORed with the image. Mask 1 keeps the
  // screen, so a black image pixel leaves it alone and a white one inverts it: (10, 20, 30)
  // becomes (245, 235, 225). Mask 0 clears the screen, and the image colour stands as it is.
  ASSERT_TRUE(DrawIcon(screen_, 0, 0, icon));
  EXPECT_EQ(GetPixel(screen_, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(screen_, 1, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(screen_, 0, 1), RGB(245, 235, 225));
  EXPECT_EQ(GetPixel(screen_, 1, 1), RGB(0, 0, 0));
  EXPECT_TRUE(win16::gdi::DestroyIconObject(icon));
  EXPECT_FALSE(DrawIcon(screen_, 0, 0, icon));
  DeleteObject(b);
}

TEST_F(Drawing, ObjectsInADCAndHandlesOfOtherKinds) {
  HDC mem = CreateCompatibleDC(screen_);
  HBITMAP bitmap = CreateCompatibleBitmap(screen_, 16, 16);
  // The bitmap the DC came with has to be kept, as selecting it back is what frees the other one
  // for deletion.
  HGDIOBJ first = SelectObject(mem, bitmap);
  ASSERT_NE(first, 0);
  BITMAP info{};
  ASSERT_EQ(GetObject(first, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);  // a fresh memory DC's 1x1 monochrome bitmap
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_FALSE(DeleteObject(bitmap));  // still selected
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, bitmap), 0);  // one DC at a time
  DeleteDC(other);
  EXPECT_EQ(SelectObject(mem, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(screen_, bitmap), 0);  // bitmaps go into memory DCs only
  // With its own bitmap back in the DC, the other can be deleted, but only once; after that its
  // handle is refused.
  EXPECT_EQ(SelectObject(mem, first), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), 0);
  EXPECT_FALSE(DeleteObject(mem));  // a DC is not an object to delete
  EXPECT_EQ(SelectObject(0x4242, GetStockObject(BLACK_PEN)), 0);
  int saved = SaveDC(mem);
  SetTextColor(mem, RGB(1, 2, 3));
  EXPECT_TRUE(RestoreDC(mem, saved));
  // The colour set after SaveDC is gone, and the black from before it is back.
  EXPECT_EQ(GetTextColor(mem), RGB(0, 0, 0));
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_FALSE(DeleteDC(mem));
  EXPECT_EQ(GetDeviceCaps(screen_, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(screen_, VERTRES), 600);
  EXPECT_EQ(GetDeviceCaps(screen_, BITSPIXEL), 24);
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
unsigned Le(const std::string& s, size_t at, int bytes) {
  unsigned v = 0;
  // Builds the number from its last byte down, as the lowest byte comes first in the file. The
  // cast stops a byte of 0x80 or more from being sign-extended where char is signed.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + size_t(i)]);
  return v;
}

TEST(DrawingScreen, AnUnusableSizeKeepsTheDefaultScreen) {
  win16test::Session session({{"display", "size", "30x20"}, {"display", "backend", "none"}});
  // 30x20 is below the smallest screen the setting takes, so 800x600 stays.
  HDC probe = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(probe, HORZRES), 800);
  DeleteDC(probe);
}

TEST(DrawingScreen, SaveScreenBitmapBytes) {
  // A width of 65 makes rows of 195 bytes, which need a padding byte; the default width of 800
  // would need none.
  win16test::Session session({{"display", "size", "65x64"}});
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_EQ(GetDeviceCaps(dc, HORZRES), 65);
  RECT all = Rect(0, 0, 65, 64);
  HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(dc, &all, grey);
  SetPixel(dc, 0, 0, RGB(1, 2, 3));
  SetPixel(dc, 64, 63, RGB(64, 64, 64));
  const std::string path = session.HostPath("screen.bmp");
  ASSERT_TRUE(win16::SaveScreenBitmap(path.c_str()));
  const std::string bmp = ReadFile(path);
  // (195 + 3) with its two low bits cleared is 196, so the file has 54 + 196 * 64 = 12598 bytes.
  const size_t row = (65 * 3 + 3) & ~size_t(3);
  ASSERT_EQ(bmp.size(), 54 + row * 64);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // The fields checked are the file size at 2, the start of the pixels at 10, the length of the
  // info header at 14, the width at 18, the height at 22 and the bits per pixel at 28.
  EXPECT_EQ(Le(bmp, 2, 4), bmp.size());
  EXPECT_EQ(Le(bmp, 10, 4), 54u);
  EXPECT_EQ(Le(bmp, 14, 4), 40u);
  EXPECT_EQ(Le(bmp, 18, 4), 65u);
  EXPECT_EQ(Le(bmp, 22, 4), 64u);
  EXPECT_EQ(Le(bmp, 28, 2), 24u);
  auto pixel = [&](int x, int y) {  // as RGB, rows bottom up, B G R
    // Row 63 comes first in the file, so pixel (0, 0) is at 54 + 63 * 196 = 12402.
    size_t at = 54 + size_t(63 - y) * row + size_t(x) * 3;
    return RGB(BYTE(bmp[at + 2]), BYTE(bmp[at + 1]), BYTE(bmp[at]));
  };
  EXPECT_EQ(pixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(pixel(64, 63), RGB(64, 64, 64));
  EXPECT_EQ(pixel(30, 30), RGB(192, 192, 192));
  EXPECT_EQ(bmp[54 + 65 * 3], 0);  // row padding
  // A file that cannot be created makes the call return false.
  EXPECT_FALSE(win16::SaveScreenBitmap(session.HostPath("no/such/dir/x.bmp").c_str()));
  DeleteObject(grey);
  DeleteDC(dc);
}

}  // namespace

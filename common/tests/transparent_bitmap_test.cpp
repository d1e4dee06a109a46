// The transparent drawing on a small picture, pixel by pixel: the pixels of
// the transparent colour take the DC's background colour, every other pixel
// comes as it is (colours next to the transparent one included), and the
// DC outside the picture stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/transparent_bitmap.h"
#include "win16test/testing.h"

namespace {

// Draws small pictures with DrawTransparentBitmap onto an 8 by 6 memory canvas and reads the
// pixels back. Canvas fills its bitmap with one colour so that a stray write shows, and Picture
// builds the source bitmap from rows of colours. Both tests open the Session before the Canvas, so
// the canvas releases its GDI objects while the session still exists.
constexpr COLORREF kBlue = RGB(0, 0, 255), kNearBlue = RGB(0, 0, 254), kRed = RGB(255, 0, 0),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGreen = RGB(0, 128, 0);
constexpr COLORREF kCanvas = RGB(10, 20, 30), kBackground = RGB(200, 100, 50);

// Members are initialised in declaration order and each uses earlier ones, so reordering them
// would pass unset handles to GDI.
struct Canvas {
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Canvas() {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, kCanvas);
  }
  ~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(0, screen);
  }
};

// The width comes from rows[0], so there must be at least one row and none may be longer than the
// first. The caller owns the returned bitmap. A DC with a colour bitmap selected is needed as the
// model, because a fresh memory DC gives monochrome bitmaps.
HBITMAP Picture(HDC like, const std::vector<std::vector<COLORREF>>& rows) {
  HBITMAP b = CreateCompatibleBitmap(like, int(rows[0].size()), int(rows.size()));
  HDC dc = CreateCompatibleDC(like);
  HGDIOBJ old = SelectObject(dc, b);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) SetPixel(dc, int(x), int(y), rows[y][x]);
  // A bitmap can be selected into only one DC at a time, so it is released here for the drawing
  // code to select.
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

TEST(TransparentBitmap, TransparentPixelsTakeTheBackgroundColourAndTheRestIsCopied) {
  win16test::Session session;
  Canvas canvas;
  const std::vector<std::vector<COLORREF>> rows = {
      {kBlue, kRed, kBlue, kNearBlue},
      {kWhite, kBlue, kBlack, kBlue},
      {kGreen, kBlack, kBlue, kWhite},
  };
  HBITMAP picture = Picture(canvas.dc, rows);
  SetBkColor(canvas.dc, kBackground);
  SetTextColor(canvas.dc, kGreen);
  DrawTransparentBitmap(canvas.dc, 2, 1, picture, kBlue);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      COLORREF want = kCanvas;
      // The 4 by 3 picture drawn at (2,1) covers x 2 to 5 and y 1 to 3. Pixel (2,1) is rows[0][0],
      // blue, and becomes the background; (5,1) is the near blue and must stay.
      if (x >= 2 && x < 6 && y >= 1 && y < 4) {
        COLORREF p = rows[size_t(y - 1)][size_t(x - 2)];
        want = p == kBlue ? kBackground : p;
      }
      EXPECT_EQ(GetPixel(canvas.dc, x, y), want) << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(GetBkColor(canvas.dc), kBackground) << "the DC's colours stay as they were";
  EXPECT_EQ(GetTextColor(canvas.dc), kGreen);

  // With white transparent instead, the blue pixels are the picture's.
  DrawTransparentBitmap(canvas.dc, 2, 1, picture, kWhite);
  EXPECT_EQ(GetPixel(canvas.dc, 2, 1), kBlue);
  // This is rows[1][0], the white pixel, one row below the picture's top left corner.
  EXPECT_EQ(GetPixel(canvas.dc, 2, 2), kBackground);
  DeleteObject(picture);
}

TEST(TransparentBitmap, ANullOrDeletedBitmapDrawsNothing) {
  win16test::Session session;
  Canvas canvas;
  HBITMAP gone = Picture(canvas.dc, {{kRed, kRed}});
  DeleteObject(gone);
  DrawTransparentBitmap(canvas.dc, 0, 0, 0, kBlue);
  DrawTransparentBitmap(canvas.dc, 0, 0, gone, kBlue);
  DrawTransparentBitmap(0, 0, 0, gone, kBlue);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(canvas.dc, x, y), kCanvas) << "pixel " << x << "," << y;
}

}  // namespace

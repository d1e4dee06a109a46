// Dialogs that paint pictures of their own, on a real X screen (Xvfb):
// the About box shows its picture at (90, 10) and its OK button over its
// face, and the File Types dialog leaves nothing behind on the panes when
// it closes. The screen is saved with SaveScreenBitmap.
#include <cstdlib>
#include <sstream>

#include "dialog_fixture.h"
#include "win16test/xvfb.h"

namespace {

class DialogScreen : public vnprinttest::DialogTest {
 protected:
  // The screen as SaveScreenBitmap writes it.
  static std::string Shot() {
    std::string shot = win16test::TempDir("vnprint-dialog") + "/screen.bmp";
    EXPECT_TRUE(win16::SaveScreenBitmap(shot.c_str()));
    std::ifstream in(shot, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static COLORREF Pixel(const std::string& bmp, HWND window, POINT client) {
    const int w = 800, h = 600;
    const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
    if (bmp.size() != 54 + row * size_t(h)) return CLR_INVALID;
    ClientToScreen(window, &client);
    const size_t at = 54 + size_t(h - 1 - client.y) * row + size_t(client.x) * 3;
    return RGB(BYTE(bmp[at + 2]), BYTE(bmp[at + 1]), BYTE(bmp[at]));
  }
};

TEST_F(DialogScreen, PicturesAreDrawnAndTheControlsStayOverThem) {
  win16test::Xvfb xvfb(1024, 768);
  if (!xvfb.ok()) GTEST_SKIP() << "no X server: " << xvfb.why();
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  StartSession(0, 1, {{"display", "backend", "x11"}});
  Run("0 127.0.0.1 ann");
  HWND files = win16test::FindWindowBy({"listbox", "", 101, frame_});
  ASSERT_TRUE(WithDialog({"Help", "About VNPrint..."}, "About VNPrint", [&](HWND d) {
    win16test::PumpFor(300);
    HWND ok = GetDlgItem(d, IDOK);
    RECT button;
    GetClientRect(ok, &button);
    std::string shot = Shot();
    EXPECT_EQ(Pixel(shot, ok, POINT{0, short(button.bottom / 2)}), RGB(0, 0, 0)) << "the OK button's frame";
    EXPECT_EQ(Pixel(shot, d, POINT{90 + 4, 10 + 12}), RGB(0, 0, 0)) << "the picture's outline";
    win16test::Press(d, IDOK);
  }));
  ASSERT_TRUE(WithDialog({"Options", "File Types..."}, "File Types", [&](HWND d) {
    win16test::PumpFor(300);
    HWND ok = GetDlgItem(d, IDOK);
    RECT button;
    GetClientRect(ok, &button);
    EXPECT_EQ(Pixel(Shot(), ok, POINT{0, short(button.bottom / 2)}), RGB(0, 0, 0)) << "the OK button's frame";
    win16test::Press(d, IDCANCEL);
  }));
  win16test::PumpFor(300);
  // Where the dialog's buttons were, the file pane is white again.
  RECT list;
  GetClientRect(files, &list);
  std::string shot = Shot();
  bool white = true;
  for (short x = 4; x < list.right - 4; x += 7)
    for (short y = 4; y < 200; y += 9) white = white && Pixel(shot, files, POINT{x, y}) == RGB(255, 255, 255);
  EXPECT_TRUE(white);
  unsetenv("DISPLAY");
}

}  // namespace

// VNLPRS on a real X screen (Debian's Xvfb): the frame with its job list,
// a printer line and the jobs waiting on it, one chosen, drawn with their
// pictures; the screen is saved with SaveScreenBitmap (to
// $VNLPRS_SCREENSHOT when it is set) and its list pixels checked.
#include <cstdlib>

#include "lprs_fixture.h"
#include "raw_client.h"
#include "win16test/xvfb.h"

namespace {

using lprstest::LprsTest;
using lprstest::RawClient;

class Screen : public LprsTest {};

TEST_F(Screen, TheJobListOnAnXScreen) {
  win16test::Xvfb xvfb(1024, 768);
  if (!xvfb.ok()) GTEST_SKIP() << "no X server: " << xvfb.why();
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  StartSession(1, {{"display", "backend", "x11"}, {"ports", "LPT1", out_ + "/missing/lpt1.out"}});
  ASSERT_TRUE(Run());
  for (const char* source : {"report.txt", "letter.doc"}) {
    RawClient c(port_);
    ASSERT_TRUE(c.Send("\2lpt1\n"));
    ASSERT_EQ(c.Read(1), std::string(1, '\0'));
    std::string control = lprstest::ControlFile("ann", source, 'f');
    ASSERT_TRUE(c.Send("\2" + std::to_string(control.size()) + " cfA001host\n"));
    ASSERT_EQ(c.Read(1), std::string(1, '\0'));
    ASSERT_TRUE(c.Send(control + std::string(1, '\0') + "\3" "1234 dfA001host\n"));
    ASSERT_EQ(c.Read(2), std::string(2, '\0'));
    ASSERT_TRUE(c.Send(std::string(1234, 'x') + std::string(1, '\0')));
    ASSERT_EQ(c.ReadToClose(), std::string("\0ok\0", 4));
  }
  HWND list = JobList();
  int height = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  win16test::Click(list, 40, height + height / 2);
  win16test::PumpFor(300);
  std::string shot = win16test::TempDir("vnlprs-screen") + "/screen.bmp";
  if (const char* wanted = std::getenv("VNLPRS_SCREENSHOT"); wanted && *wanted) shot = wanted;
  ASSERT_TRUE(win16::SaveScreenBitmap(shot.c_str()));
  std::string bmp = lprstest::Slurp(shot);
  const int w = 800, h = 600;
  const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  ASSERT_EQ(bmp.size(), 54 + row * size_t(h));
  auto pixel = [&](int x, int y) {
    POINT p{int16_t(x), int16_t(y)};
    ClientToScreen(list, &p);
    const size_t at = 54 + size_t(h - 1 - p.y) * row + size_t(p.x) * 3;
    return RGB(BYTE(bmp[at + 2]), BYTE(bmp[at + 1]), BYTE(bmp[at]));
  };
  // The chosen job's line in the highlight colour, its picture's white
  // taking that colour too; the printer line on the window colour.
  EXPECT_EQ(pixel(200, height + height / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(20, height + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(200, height / 2), GetSysColor(COLOR_WINDOW));

  // The About box with its picture, saved beside the first picture.
  std::string about_shot = shot.substr(0, shot.size() - 4) + "-about.bmp";
  HWND about = 0;
  {
    win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
      if (w.kind == win16::kModalDialog) about = w.hwnd;
      return 0;
    });
    win16test::PressKey('H', false, false, true);
    win16test::PressKey('A');
    ASSERT_TRUE(win16test::PumpUntil([&] { return about != 0; }));
  }
  win16test::PumpFor(300);
  EXPECT_TRUE(win16::SaveScreenBitmap(about_shot.c_str()));
  HWND ok = GetDlgItem(about, IDOK);
  RECT r;
  GetClientRect(ok, &r);
  win16test::Click(ok, r.right / 2, r.bottom / 2);
  EXPECT_TRUE(win16test::PumpUntil([&] { return !IsWindow(about); }));
  unsetenv("DISPLAY");
}

}  // namespace

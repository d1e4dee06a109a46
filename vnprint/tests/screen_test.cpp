// VNPRINT on a real X screen (Debian's Xvfb): its frame with tool bar,
// drive combo, panes and status bar, and the print progress window with
// its bar drawn full after the last byte of the file went out. The screen
// is saved with SaveScreenBitmap (to $VNPRINT_SCREENSHOT when it is set).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "peertest/scripted_lpd.h"
#include "vnprint_fixture.h"
#include "win16test/xvfb.h"

namespace {

using lpdtest::LpdConnection;
using lpdtest::ScriptedLpd;

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ScreenTest : public vnprinttest::VnprintTest {};

TEST_F(ScreenTest, TheFrameAndAFullProgressBarOnAnXScreen) {
  win16test::Xvfb xvfb(1024, 768);
  if (!xvfb.ok()) GTEST_SKIP() << "no X server: " << xvfb.why();
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  std::atomic<bool> release{false};
  ScriptedLpd lpd([&](LpdConnection& c) {
    c.ReadLine();
    c.Send(std::string(1, '\0'));
    std::string line = c.ReadLine();
    c.Send(std::string(1, '\0'));
    c.Read(std::stoul(line.substr(1)) + 1);  // and no acknowledgement of the data
    while (!release && c.QuietFor(50)) {
    }
  });
  StartSession(lpd.port(), 1, {{"display", "backend", "x11"}});
  MakeFile("C:\\REPORT.TXT", std::string(1300, 'r'));
  MakeFile("C:\\NOTES.TXT", "notes\n");
  _mkdir("C:\\JOBS");
  Run("0 127.0.0.1 ann");
  Drop({"REPORT.TXT"});
  HWND progress = 0;
  ASSERT_TRUE(win16test::PumpUntil([&] { return (progress = PrintProgress()) != 0; }));
  HWND percent = GetDlgItem(progress, 111);
  ASSERT_TRUE(win16test::PumpUntil([&] {
    char text[16] = "";
    GetWindowText(percent, text, sizeof text);
    return std::string(text) == "100%";
  }));
  win16test::PumpFor(200);
  std::string shot = win16test::TempDir("vnprint-screen") + "/screen.bmp";
  const char* wanted = std::getenv("VNPRINT_SCREENSHOT");
  if (wanted && *wanted) shot = wanted;
  ASSERT_TRUE(win16::SaveScreenBitmap(shot.c_str()));
  const std::string bmp = ReadHost(shot);
  const int w = 800, h = 600;
  const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  ASSERT_EQ(bmp.size(), 54 + row * size_t(h));
  auto pixel = [&](POINT client, HWND window) {
    ClientToScreen(window, &client);
    const size_t at = 54 + size_t(h - 1 - client.y) * row + size_t(client.x) * 3;
    return RGB(BYTE(bmp[at + 2]), BYTE(bmp[at + 1]), BYTE(bmp[at]));
  };
  // The bar runs from x 16 to 266 between y 40 and 65, the frame around it black.
  EXPECT_EQ(pixel(POINT{17, 41}, progress), RGB(0, 0, 255));
  EXPECT_EQ(pixel(POINT{265, 64}, progress), RGB(0, 0, 255));
  EXPECT_EQ(pixel(POINT{12, 50}, progress), RGB(0, 0, 0));
  // The Stop button is drawn over the window's face, not wiped by it.
  HWND stop = GetDlgItem(progress, IDOK);
  RECT button;
  GetClientRect(stop, &button);
  EXPECT_EQ(pixel(POINT{0, short(button.bottom / 2)}, stop), RGB(0, 0, 0)) << "the button's frame";
  release = true;
  win16test::PumpUntil([&] { return boxes_.Shown("closed the connection") || !PrintProgress(); }, 5000);
  unsetenv("DISPLAY");
}

}  // namespace

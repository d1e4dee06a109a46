// The whole way through a real X server: `win --display` runs a program
// whose window shows a line of text; a click sent through X (XTest) reaches
// the program's window with its client co-ordinates; and the X window shows
// exactly what the program's SaveScreenBitmap wrote. Xvfb is started by the
// test; without it the test is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "win16test/testing.h"
#include "win16test/xvfb.h"
// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for a file the program writes whole (it renames it into place).
bool WaitForFile(const std::string& path, const win16test::PeerProcess& program, int time_limit_ms = 30000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(path)) return true;
    if (!program.running()) return std::filesystem::exists(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The top-level X window of the session (the backend's only window).
Window SessionWindow(Display* x) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(x, children[i], &name) && name) {
        if (std::string(name) == "Windows") found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  return found;
}

TEST(ScreenDisplay, AProgramShownThroughXTakesAClickAndTheScreenshotMatches) {
  win16test::Xvfb xvfb(1024, 768);
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for the display test: " << xvfb.why();
  std::string dir = win16test::TempDir("screen-display");
  std::string root = win16test::TempDir("screen-root");
  win16test::PeerProcess program({"/usr/bin/env", "DISPLAY=" + xvfb.display(), "WIN16_MODULES=" TEST_MODULE_DIR,
                                  WIN_PROGRAM, "--display", "--root", root, "SCREENCHECK", dir});
  ASSERT_TRUE(WaitForFile(dir + "/ready", program)) << "the program never painted";
  int cx = 0, cy = 0;
  std::istringstream(ReadFile(dir + "/ready")) >> cx >> cy;

  Display* x = XOpenDisplay(xvfb.display().c_str());
  ASSERT_NE(x, nullptr);
  Window window = SessionWindow(x);
  ASSERT_NE(window, 0u);
  int root_x = 0, root_y = 0;
  Window child;
  XTranslateCoordinates(x, window, DefaultRootWindow(x), cx + 25, cy + 12, &root_x, &root_y, &child);
  XTestFakeMotionEvent(x, -1, root_x, root_y, CurrentTime);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
  ASSERT_TRUE(WaitForFile(dir + "/clicked", program)) << "the click never reached the program";
  EXPECT_EQ(ReadFile(dir + "/clicked"), "25 12");

  // What X shows is what the program saved (the window as it was clicked).
  const std::string bmp = ReadFile(dir + "/screen.bmp");
  const int w = 800, h = 600;
  const size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  ASSERT_EQ(bmp.size(), 54 + row * size_t(h));
  XImage* shot = XGetImage(x, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  int differing = 0, text_pixels = 0;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const size_t at = 54 + size_t(h - 1 - py) * row + size_t(px) * 3;
      unsigned long want = (unsigned long)(BYTE(bmp[at + 2])) << 16 | (unsigned long)(BYTE(bmp[at + 1])) << 8 |
                           BYTE(bmp[at]);
      if ((XGetPixel(shot, px, py) & 0xFFFFFF) != want) ++differing;
      // Dark pixels inside the client area where the text line is.
      if (px >= cx + 10 && px < cx + 200 && py >= cy + 10 && py < cy + 26 && want == 0) ++text_pixels;
    }
  XDestroyImage(shot);
  XCloseDisplay(x);
  std::ofstream(dir + "/quit") << "done";
  EXPECT_EQ(differing, 0);
  EXPECT_GT(text_pixels, 50) << "the text is not on the screen";
  EXPECT_EQ(program.Wait(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::remove_all(root, ec);
}

}  // namespace

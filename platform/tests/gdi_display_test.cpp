// The X11 display backend under an Xvfb of the test's own: the X window
// shows exactly what SaveScreenBitmap writes (known pixels and text), and a
// click and a key press sent through XTest reach the input callback with
// the right co-ordinates and virtual-key code.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "gtest/gtest.h"
#include "win16test/testing.h"
#include "win16test/xvfb.h"
#include "windows.h"
// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using win16::display::InputEvent;

// Runs the X11 backend against an X server of its own and checks both directions: GDI drawing must
// look the same in the window and in the saved bitmap, and input sent through XTest must arrive as
// events. Inbox joins the callback to the test: Take stores events under the lock and wakes the
// waiting test, which searches the list. The server and DISPLAY must be ready before the session
// starts, and the callback is cleared after the session ends, while the inbox still exists.
struct Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<InputEvent> events;

  static void Take(const InputEvent& e, void* context) {
    // The callback is a plain function pointer, so the inbox travels as the context given to
    // SetInputCallback.
    auto* self = static_cast<Inbox*>(context);
    std::lock_guard<std::mutex> guard(self->lock);
    self->events.push_back(e);
    self->arrived.notify_all();
  }
  // Waits until an event for which match holds has arrived; the first such.
  template <typename Match>
  bool WaitUntil(Match match, InputEvent* out, int time_limit_ms = 10000) {
    std::unique_lock<std::mutex> guard(lock);
    // The search runs with the lock held and covers the whole list, so an event that came before
    // the wait is found at once. Events are not removed, so asking twice for a kind gives the same
    // first event. On a timeout the result is false and out stays as it was.
    return arrived.wait_for(guard, std::chrono::milliseconds(time_limit_ms), [&] {
      for (const InputEvent& e : events)
        if (match(e)) {
          *out = e;
          return true;
        }
      return false;
    });
  }
  bool WaitFor(InputEvent::Kind kind, InputEvent* out) {
    return WaitUntil([&](const InputEvent& e) { return e.kind == kind; }, out);
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Display, TheXWindowShowsTheScreenAndXInputReachesTheCallback) {
  win16test::Xvfb xvfb(640, 480);
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.why();
  const char* old_display = getenv("DISPLAY");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old_display ? old_display : "";
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  Inbox inbox;
  win16::display::SetInputCallback(&Inbox::Take, &inbox);
  {
    win16test::Session session({{"display", "backend", "x11"}, {"display", "size", "320x240"}});
    ASSERT_TRUE(win16::display::DisplayActive());
    const Window window = win16::display::X11Window();
    ASSERT_NE(window, 0u);

    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    RECT all{0, 0, 320, 240};
    HBRUSH desk = CreateSolidBrush(RGB(0, 128, 128));
    FillRect(dc, &all, desk);
    RECT frame{20, 20, 300, 200};
    FillRect(dc, &frame, HBRUSH(COLOR_WINDOW + 1));
    FrameRect(dc, &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
    SetPixel(dc, 1, 1, RGB(1, 2, 3));
    SetPixel(dc, 319, 239, RGB(64, 64, 64));
    TextOut(dc, 30, 30, "Vantrel FTP: connected", 22);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    TextOut(dc, 30, 60, "C:\\VANTREL> dir", 15);
    DeleteDC(dc);
    DeleteObject(desk);
    // The window is read below over a second X connection, so the drawing has to be on the server
    // by then.
    win16::display::Flush();

    const std::string path = session.HostPath("screen.bmp");
    ASSERT_TRUE(win16::SaveScreenBitmap(path.c_str()));
    const std::string bmp = ReadFile(path);
    // Bitmap rows are padded to a multiple of 4 bytes. 320 pixels take 960 bytes, which already is
    // one, so the file has 54 + 960 * 240 = 230454 bytes.
    const size_t row = (320 * 3 + 3) & ~size_t(3);
    ASSERT_EQ(bmp.size(), 54 + row * 240);

    Display* x = XOpenDisplay(xvfb.display().c_str());
    ASSERT_NE(x, nullptr);
    XImage* shot = XGetImage(x, window, 0, 0, 320, 240, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    int differing = 0;
    for (int py = 0; py < 240; ++py)
      for (int px = 0; px < 320; ++px) {
        // Rows are stored bottom up and pixels as blue, green, red, so the top row of the window
        // is the last one in the file.
        const size_t at = 54 + size_t(239 - py) * row + size_t(px) * 3;
        unsigned long want = (unsigned long)(BYTE(bmp[at + 2])) << 16 | (unsigned long)(BYTE(bmp[at + 1])) << 8 |
                             BYTE(bmp[at]);
        if ((XGetPixel(shot, px, py) & 0xFFFFFF) != want) ++differing;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(XGetPixel(shot, 1, 1) & 0xFFFFFF, 0x010203u);
    XDestroyImage(shot);

    // A click at (40, 50) of the screen and the key "a".
    int root_x = 0, root_y = 0;
    Window child;
    // XTest moves the pointer in co-ordinates of the root window, so the point is translated from
    // the window's first.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 40, 50, &root_x, &root_y, &child);
    XTestFakeMotionEvent(x, -1, root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    // The server sends key events to the window with the focus, so the focus is set before the
    // keys.
    XSetInputFocus(x, window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_a), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_a), False, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_F5), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_F5), False, CurrentTime);
    XSync(x, False);

    InputEvent e;
    ASSERT_TRUE(inbox.WaitFor(InputEvent::kButtonDown, &e));
    EXPECT_EQ(e.button, 1);
    EXPECT_EQ(e.x, 40);
    EXPECT_EQ(e.y, 50);
    ASSERT_TRUE(inbox.WaitFor(InputEvent::kButtonUp, &e));
    EXPECT_EQ(e.x, 40);
    ASSERT_TRUE(inbox.WaitFor(InputEvent::kKeyDown, &e));
    EXPECT_EQ(e.vk, 'A');
    EXPECT_EQ(e.ch, 'a');
    // The first key-down event is still that of "a", so the match has to pass over it to reach F5.
    ASSERT_TRUE(inbox.WaitUntil([](const InputEvent& k) { return k.kind == InputEvent::kKeyDown && k.vk != 'A'; }, &e));
    EXPECT_EQ(e.vk, 0x74);  // VK_F5
    EXPECT_EQ(e.ch, 0);
    ASSERT_TRUE(inbox.WaitFor(InputEvent::kKeyUp, &e));
    EXPECT_EQ(e.vk, 'A');
    XCloseDisplay(x);
  }
  EXPECT_FALSE(win16::display::DisplayActive());
  win16::display::SetInputCallback(nullptr, nullptr);
  if (saved.empty())
    unsetenv("DISPLAY");
  else
    setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace

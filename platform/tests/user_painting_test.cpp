// Painting as Windows paints: two overlapping top-level windows and a child,
// checked by what each window is asked to paint and by the screen's pixels
// as they are invalidated, moved, hidden and destroyed; the place of
// WM_PAINT in the queue; placement of a minimized window.
#include <algorithm>

#include <gtest/gtest.h>
#include <unistd.h>

#include "user_screen_support.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

using namespace screentest;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// What was painted, in order, as "window:rcPaint".
std::vector<std::string> Painted(const std::map<HWND, std::string>& names) {
  std::vector<std::string> out;
  for (const Got& g : Of(WM_PAINT)) out.push_back(names.at(g.hwnd) + ":" + Str(g.paint));
  return out;
}

TEST(ScreenPainting, OverlappingWindowsAndAChildPaintWhatShows) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND a = CreateWindow("Recorded", "A", WS_POPUP, 0, 0, 200, 150, 0, 0, session.instance(), nullptr);
  HWND c = CreateWindow("Recorded", "C", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a, HMENU(5), session.instance(), nullptr);
  HWND b = CreateWindow("Recorded", "B", WS_POPUP, 100, 50, 200, 150, 0, 0, session.instance(), nullptr);
  std::map<HWND, std::string> names{{a, "A"}, {b, "B"}, {c, "C"}};
  const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200);
  Colours()[a] = red;
  Colours()[b] = green;
  Colours()[c] = blue;
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  win16test::SettleInput();
  EXPECT_EQ(ScreenPixel(50, 100), red);
  EXPECT_EQ(ScreenPixel(150, 100), green);  // B is above A
  EXPECT_EQ(ScreenPixel(20, 20), blue);
  EXPECT_EQ(ScreenPixel(350, 250), GetSysColor(COLOR_BACKGROUND));

  // A whole: A, then its child over it (A does not clip its children);
  // what B covers stays B's.
  Log().clear();
  InvalidateRect(a, nullptr, TRUE);
  win16test::SettleInput();
  EXPECT_EQ(Painted(names), (std::vector<std::string>{"A:0,0,200,150", "C:0,0,50,50"}));
  EXPECT_EQ(ScreenPixel(150, 100), green);
  EXPECT_EQ(ScreenPixel(20, 20), blue);

  // B moves away: A paints what B uncovered, B paints itself where it went.
  Log().clear();
  MoveWindow(b, 400, 300, 200, 150, TRUE);
  win16test::SettleInput();
  auto painted = Painted(names);
  std::sort(painted.begin(), painted.end());
  EXPECT_EQ(painted, (std::vector<std::string>{"A:100,50,200,150", "B:0,0,200,150"}));
  EXPECT_EQ(ScreenPixel(150, 100), red);
  EXPECT_EQ(ScreenPixel(450, 350), green);

  // The child hidden: only its place in A.
  Log().clear();
  ShowWindow(c, SW_HIDE);
  win16test::SettleInput();
  EXPECT_EQ(Painted(names), (std::vector<std::string>{"A:10,10,60,60"}));
  EXPECT_EQ(ScreenPixel(20, 20), red);

  // B destroyed: the desktop shows again, nobody else is asked.
  Log().clear();
  DestroyWindow(b);
  win16test::SettleInput();
  EXPECT_TRUE(Painted(names).empty());
  EXPECT_EQ(ScreenPixel(450, 350), GetSysColor(COLOR_BACKGROUND));

  // Validated windows make no more WM_PAINT; UpdateWindow paints at once.
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE | PM_NOYIELD));
  Log().clear();
  RECT part{0, 0, 20, 20};
  InvalidateRect(a, &part, FALSE);
  UpdateWindow(a);
  EXPECT_EQ(Painted(names), (std::vector<std::string>{"A:0,0,20,20"}));
}

// A parent that clips its children, moved with its child inside it: both
// are painted where they now are, the child over its parent's place.
TEST(ScreenPainting, ChildOfAMovedClippingParentPaintsAgain) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND top = CreateWindow("Recorded", "T", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, session.instance(), nullptr);
  HWND bar = CreateWindow("Recorded", "P", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 30, top, HMENU(1),
                          session.instance(), nullptr);
  HWND inner = CreateWindow("Recorded", "C", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, bar, HMENU(2), session.instance(), nullptr);
  std::map<HWND, std::string> names{{top, "T"}, {bar, "P"}, {inner, "C"}};
  const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200);
  Colours()[top] = red;
  Colours()[bar] = green;
  Colours()[inner] = blue;
  win16test::SettleInput();
  EXPECT_EQ(ScreenPixel(10, 10), blue);

  Log().clear();
  MoveWindow(bar, 0, 50, 300, 30, TRUE);
  win16test::SettleInput();
  auto painted = Painted(names);
  EXPECT_NE(std::find(painted.begin(), painted.end(), "C:0,0,40,20"), painted.end()) << "the child moved too";
  EXPECT_EQ(ScreenPixel(10, 60), blue);
  EXPECT_EQ(ScreenPixel(100, 60), green);
  EXPECT_EQ(ScreenPixel(10, 10), red) << "the old place is the top window's again";
}

// A pop-up that clips its children, over another window, hidden and
// destroyed: the window beneath paints all the pop-up covered, its child's
// place as well as its own.
TEST(ScreenPainting, WindowBeneathALeavingClippingPopupPaintsUnderItsChildToo) {
  const std::vector<std::pair<std::string, void (*)(HWND)>> ways{
      {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
      {"destroyed", [](HWND h) { DestroyWindow(h); }},
  };
  for (const auto& [how, leave] : ways) {
    win16test::Session session;
    Log().clear();
    RegisterRecorded(session.instance());
    HWND under = CreateWindow("Recorded", "U", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, session.instance(), nullptr);
    HWND popup = CreateWindow("Recorded", "P", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 200, 100, 0, 0,
                              session.instance(), nullptr);
    HWND child = CreateWindow("Recorded", "C", WS_CHILD | WS_VISIBLE, 10, 10, 80, 40, popup, HMENU(1),
                              session.instance(), nullptr);
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 200);
    Colours()[under] = red;
    Colours()[popup] = green;
    Colours()[child] = blue;
    win16test::SettleInput();
    ASSERT_EQ(ScreenPixel(70, 70), blue) << how;
    ASSERT_EQ(ScreenPixel(200, 120), green) << how;

    leave(popup);
    win16test::SettleInput();
    EXPECT_EQ(ScreenPixel(200, 120), red) << how << ": the pop-up's own place";
    EXPECT_EQ(ScreenPixel(70, 70), red) << how << ": its child's place";
  }
}

// A child that paints itself at once (UpdateWindow, as a control does when
// it takes the focus) while the top window over it is still owed a paint:
// the top window, which does not clip its children, paints over it, and the
// child is asked again afterwards, through a parent that clips its own.
TEST(ScreenPainting, ChildPaintedEarlyPaintsAgainAfterTheWindowThatDrawsOverIt) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND top = CreateWindow("Recorded", "T", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, session.instance(), nullptr);
  HWND pane = CreateWindow("Recorded", "P", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 30, top, HMENU(1),
                           session.instance(), nullptr);
  HWND inner = CreateWindow("Recorded", "C", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, pane, HMENU(2), session.instance(), nullptr);
  Colours()[top] = RGB(200, 0, 0);
  Colours()[pane] = RGB(0, 200, 0);
  Colours()[inner] = RGB(0, 0, 200);
  win16test::SettleInput();

  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(inner);
  win16test::SettleInput();
  EXPECT_EQ(ScreenPixel(10, 10), RGB(0, 0, 200));
  EXPECT_EQ(ScreenPixel(100, 10), RGB(0, 200, 0));
  EXPECT_EQ(ScreenPixel(100, 100), RGB(200, 0, 0));
}

TEST(ScreenPainting, PaintComesAfterPostedAndInputMessagesAndBeforeTimers) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND w = CreateWindow("Recorded", "W", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, session.instance(), nullptr);
  win16test::SettleInput();
  SetFocus(w);
  SetTimer(w, 1, 1, nullptr);
  usleep(20000);  // the timer is due before anything is taken
  InvalidateRect(w, nullptr, TRUE);
  win16test::QueueKey('A');
  PostMessage(w, WM_USER + 1, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  while (order.size() < 5 && GetMessage(&msg, 0, 0, 0)) {
    if (msg.message == WM_USER + 1 || msg.message == WM_KEYDOWN || msg.message == WM_KEYUP ||
        msg.message == WM_PAINT || msg.message == WM_TIMER)
      order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  KillTimer(w, 1);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_KEYUP, WM_PAINT, WM_TIMER}));
}

TEST(ScreenPlacement, MinimizedWindowKeepsItsNormalPlaceInTheSixteenBitRecord) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND w = CreateWindow("Recorded", "W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300, 200, 0, 0, session.instance(),
                        nullptr);
  win16test::SettleInput();
  ShowWindow(w, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(w));
  auto sizes = Of(WM_SIZE, w);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().wParam, SIZE_MINIMIZED);
  WINDOWPLACEMENT p{};
  ASSERT_TRUE(GetWindowPlacement(w, &p));
  static_assert(sizeof(WINDOWPLACEMENT) == 22);
  EXPECT_EQ(p.length, 22);
  EXPECT_EQ(p.showCmd, SW_SHOWMINIMIZED);
  EXPECT_TRUE(Same(p.rcNormalPosition, RECT{30, 40, 330, 240}));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 32);
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_TRUE(Same(r, RECT{30, 40, 330, 240}));
  // The client area is inside the caption and the frame.
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 300 - 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(client.bottom, 200 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
  // A placement written back raw puts the window there.
  p.rcNormalPosition = RECT{10, 10, 210, 110};
  p.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(w, &p));
  GetWindowRect(w, &r);
  EXPECT_TRUE(Same(r, RECT{10, 10, 210, 110}));
}

}  // namespace

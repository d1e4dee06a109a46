// The system input queue: a click routed to the child under the mouse with
// its own co-ordinates (and to the parent past a disabled child, and to the
// capture window wherever the mouse is), double clicks for the classes that
// ask for them, focus moving and keys reaching the focus window, a click
// activating its top-level window.
#include <gtest/gtest.h>

#include "user_screen_support.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

using namespace screentest;

SHORT X(LPARAM l) { return SHORT(LOWORD(l)); }
SHORT Y(LPARAM l) { return SHORT(HIWORD(l)); }

TEST(ScreenInput, AClickGoesToTheWindowUnderTheMouseInItsOwnCoordinates) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND p = CreateWindow("Recorded", "P", WS_POPUP | WS_VISIBLE, 50, 40, 200, 200, 0, 0, session.instance(), nullptr);
  HWND k = CreateWindow("Recorded", "K", WS_CHILD | WS_VISIBLE, 20, 30, 80, 70, p, HMENU(7), session.instance(), nullptr);
  win16test::SettleInput();
  Log().clear();

  win16test::Click(k, 5, 7);
  auto down = Of(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, k);
  EXPECT_EQ(down[0].wParam, MK_LBUTTON);
  EXPECT_EQ(X(down[0].lParam), 5);
  EXPECT_EQ(Y(down[0].lParam), 7);
  auto up = Of(WM_LBUTTONUP);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].hwnd, k);
  EXPECT_EQ(up[0].wParam, 0);
  // WM_SETCURSOR for the child goes up to the parent first.
  auto cursor = Of(WM_SETCURSOR);
  ASSERT_GE(cursor.size(), 2u);
  bool parent_asked = false;
  for (auto& g : cursor)
    if (g.hwnd == p && g.wParam == k && LOWORD(g.lParam) == HTCLIENT && HIWORD(g.lParam) == WM_LBUTTONDOWN)
      parent_asked = true;
  EXPECT_TRUE(parent_asked);
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));

  // Past a disabled child the parent gets the click, in its co-ordinates.
  Log().clear();
  EnableWindow(k, FALSE);
  win16test::Click(k, 5, 7);
  down = Of(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, p);
  EXPECT_EQ(X(down[0].lParam), 25);
  EXPECT_EQ(Y(down[0].lParam), 37);
  EnableWindow(k, TRUE);

  // Under capture every click comes to the capture window, co-ordinates
  // outside it negative.
  Log().clear();
  SetCapture(k);
  win16test::ClickScreen(POINT{10, 10});
  ReleaseCapture();
  down = Of(WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].hwnd, k);
  EXPECT_EQ(X(down[0].lParam), 10 - 70);
  EXPECT_EQ(Y(down[0].lParam), 10 - 70);

  // On the frame a click is a non-client message with the hit-test code.
  HWND f = CreateWindow("Recorded", "F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 150, 0, 0,
                        session.instance(), nullptr);
  win16test::SettleInput();
  Log().clear();
  RECT fr;
  GetWindowRect(f, &fr);
  win16test::ClickScreen(POINT{int16_t(fr.left + 100), int16_t(fr.top + 10)});
  auto nc = Of(WM_NCLBUTTONDOWN, f);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].wParam, HTCAPTION);
}

TEST(ScreenInput, DoubleClicksOnlyForClassesThatAskForThem) {
  struct Case {
    UINT style;
    std::vector<UINT> expected;
  } cases[] = {
      {CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
      {0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
  };
  for (const Case& c : cases) {
    win16test::Session session;
    Log().clear();
    RegisterRecorded(session.instance(), c.style);
    HWND w = CreateWindow("Recorded", "W", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, 0, 0, session.instance(), nullptr);
    win16test::SettleInput();
    Log().clear();
    win16test::DoubleClick(w, 20, 20);
    std::vector<UINT> got;
    for (auto& g : Log())
      if (g.message >= WM_LBUTTONDOWN && g.message <= WM_LBUTTONDBLCLK) got.push_back(g.message);
    EXPECT_EQ(got, c.expected) << "class style " << c.style;
    // Two single clicks apart are never a double click.
    Log().clear();
    win16test::Click(w, 20, 20);
    win16test::Click(w, 20, 20);
    EXPECT_TRUE(Of(WM_LBUTTONDBLCLK).empty());
  }
}

TEST(ScreenInput, FocusMovesAndKeysReachTheFocusWindow) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND t = CreateWindow("Recorded", "T", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, session.instance(), nullptr);
  HWND e1 = CreateWindow("Recorded", "E1", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, t, HMENU(kTakesFocus | 1),
                         session.instance(), nullptr);
  HWND e2 = CreateWindow("Recorded", "E2", WS_CHILD | WS_VISIBLE, 10, 50, 100, 30, t, HMENU(kTakesFocus | 2),
                         session.instance(), nullptr);
  win16test::SettleInput();
  EXPECT_EQ(GetActiveWindow(), t);
  SetFocus(e1);
  EXPECT_EQ(GetFocus(), e1);
  Log().clear();

  win16test::Type("Hi!");
  std::string typed;
  for (auto& g : Of(WM_CHAR)) {
    EXPECT_EQ(g.hwnd, e1);
    typed += char(g.wParam);
  }
  EXPECT_EQ(typed, "Hi!");
  EXPECT_TRUE(Of(WM_KEYDOWN, e2).empty());
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

  // A click on the other field moves the focus there.
  Log().clear();
  win16test::Click(e2, 3, 3);
  auto kill = Of(WM_KILLFOCUS, e1);
  ASSERT_EQ(kill.size(), 1u);
  EXPECT_EQ(kill[0].wParam, e2);
  auto set = Of(WM_SETFOCUS, e2);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].wParam, e1);
  EXPECT_EQ(GetFocus(), e2);

  Log().clear();
  win16test::PressKey(VK_RETURN);
  win16test::PressKey('X', false, true);  // Ctrl+X
  auto keys = Of(WM_KEYDOWN, e2);
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0].wParam, VK_RETURN);
  std::vector<WPARAM> chars;
  for (auto& g : Of(WM_CHAR, e2)) chars.push_back(g.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'\r', 0x18}));
  EXPECT_TRUE(Of(WM_CHAR, e1).empty());
}

TEST(ScreenInput, AClickActivatesItsTopLevelWindow) {
  win16test::Session session;
  Log().clear();
  RegisterRecorded(session.instance());
  HWND t1 = CreateWindow("Recorded", "T1", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, session.instance(), nullptr);
  HWND t2 = CreateWindow("Recorded", "T2", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, session.instance(), nullptr);
  win16test::SettleInput();
  SetActiveWindow(t1);
  EXPECT_EQ(GetTopWindow(0), t1);
  Log().clear();
  win16test::Click(t2, 5, 5);
  EXPECT_EQ(GetActiveWindow(), t2);
  EXPECT_EQ(GetTopWindow(0), t2);
  auto off = Of(WM_ACTIVATE, t1);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0].wParam, WA_INACTIVE);
  EXPECT_EQ(LOWORD(off[0].lParam), t2);
  auto on = Of(WM_ACTIVATE, t2);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0].wParam, WA_CLICKACTIVE);
  EXPECT_EQ(LOWORD(on[0].lParam), t1);
  EXPECT_EQ(GetFocus(), t2);  // DefWindowProc's WM_ACTIVATE gives it the focus
}

}  // namespace

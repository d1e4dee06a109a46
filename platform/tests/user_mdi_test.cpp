// The MDI client with two document windows, driven through the input path:
// made, activated by a click, by WM_MDINEXT, by Ctrl+F6 and from the Window
// menu's list; maximized (the frame's caption and menu bar take the child's
// title, system menu and restore button) and restored; tiled and cascaded
// (their rectangles checked); minimized to icons along the bottom and
// arranged; destroyed through WM_MDIDESTROY and directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "user/mdi/mdi_client.h"
#include "user/screen_internal.h"
#include "user_screen_support.h"
#include "win16test/driver.h"
#include "win16test/testing.h"
#include "windows.h"

namespace {

constexpr UINT kFirstChild = 100;
constexpr UINT kCascade = 301, kTile = 302;

struct Activation {
  HWND child;
  WPARAM activated;
  HWND gaining, losing;
};

struct Mdi {
  HWND frame = 0, client = 0;
  HMENU bar = 0, window = 0;
  std::vector<Activation> activations;
};

Mdi*& Current() {
  static Mdi* current = nullptr;
  return current;
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Mdi* m = Current();
  if (msg == WM_CREATE && m) {
    CLIENTCREATESTRUCT ccs{m->window, kFirstChild};
    m->client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                             HMENU(1), 0, &ccs);
    return m->client ? 0 : -1;
  }
  return DefFrameProc(hwnd, m ? m->client : 0, msg, wParam, lParam);
}

std::string TitleOf(HWND hwnd) {
  char buf[32];
  GetWindowText(hwnd, buf, sizeof buf);
  return buf;
}

// "Nest" makes another child while it is being made; "Quitter" destroys
// itself when it hears it is no longer the active one.
LRESULT ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MDIACTIVATE && Current())
    Current()->activations.push_back(Activation{hwnd, wParam, HWND(LOWORD(lParam)), HWND(HIWORD(lParam))});
  if (msg == WM_CREATE && Current() && TitleOf(hwnd) == "Nest") {
    MDICREATESTRUCT cs{"MdiDoc", "Inner", 0, 30, 30, 100, 100, 0, 0};
    SendMessage(GetParent(hwnd), WM_MDICREATE, 0, LPARAM(&cs));
  }
  if (msg == WM_MDIACTIVATE && !wParam && TitleOf(hwnd) == "Quitter") {
    SendMessage(GetParent(hwnd), WM_MDIDESTROY, WPARAM(hwnd), 0);
    return 0;
  }
  return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

class UserMdi : public ::testing::Test {
 protected:
  UserMdi() {
    Current() = &m_;
    WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.hInstance = session_.instance();
    wc.lpszClassName = "MdiFrame";
    RegisterClass(&wc);
    wc.lpfnWndProc = &ChildProc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "MdiDoc";
    RegisterClass(&wc);
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 201, "E&xit");
    m_.window = CreatePopupMenu();
    AppendMenu(m_.window, MF_STRING, kCascade, "&Cascade");
    AppendMenu(m_.window, MF_STRING, kTile, "&Tile");
    m_.bar = CreateMenu();
    AppendMenu(m_.bar, MF_POPUP, UINT(file), "&File");
    AppendMenu(m_.bar, MF_POPUP, UINT(m_.window), "&Window");
    m_.frame = CreateWindow("MdiFrame", "MDI Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 600, 450, 0, m_.bar,
                            session_.instance(), nullptr);
    win16test::SettleInput();
  }
  ~UserMdi() override {
    if (IsWindow(m_.frame)) DestroyWindow(m_.frame);
    Current() = nullptr;
  }

  HWND Make(const char* title, int x, int y, int cx = 200, int cy = 150) {
    MDICREATESTRUCT cs{"MdiDoc", title, session_.instance(), x, y, cx, cy, 0, 0};
    HWND h = HWND(SendMessage(m_.client, WM_MDICREATE, 0, LPARAM(&cs)));
    win16test::SettleInput();
    return h;
  }
  HWND Active(bool* maximized = nullptr) {
    DWORD r = DWORD(SendMessage(m_.client, WM_MDIGETACTIVE, 0, 0));
    if (maximized) *maximized = HIWORD(r) != 0;
    return HWND(LOWORD(r));
  }
  std::string Text(HWND h) {
    char buf[128];
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  // The Window menu's items after its own two, as "text" or "text*" when checked.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    int n = GetMenuItemCount(m_.window);
    for (int i = 2; i < n; ++i) {
      UINT state = GetMenuState(m_.window, UINT(i), MF_BYPOSITION);
      if (state & MF_SEPARATOR) {
        out.push_back("-");
        continue;
      }
      char buf[64];
      GetMenuString(m_.window, UINT(i), buf, sizeof buf, MF_BYPOSITION);
      out.push_back(std::string(buf) + ((state & MF_CHECKED) ? "*" : ""));
    }
    return out;
  }
  // A child's window rectangle in the client's co-ordinates.
  RECT Place(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    ScreenToClient(m_.client, reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(m_.client, reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  RECT ClientArea() {
    RECT r;
    GetClientRect(m_.client, &r);
    return r;
  }

  win16test::Session session_;
  Mdi m_;
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST_F(UserMdi, TwoChildrenActivatedByClickNextKeysAndTheWindowMenu) {
  ASSERT_TRUE(m_.client);
  RECT area = ClientArea();
  RECT frame_client;
  GetClientRect(m_.frame, &frame_client);
  EXPECT_TRUE(Same(area, frame_client)) << "DefFrameProc's WM_SIZE gives the client the frame's client area";

  HWND alpha = Make("Alpha", 10, 10);
  HWND beta = Make("Beta", 100, 80);
  ASSERT_TRUE(alpha && beta);
  EXPECT_EQ(GetWindowWord(alpha, GWW_ID), kFirstChild);
  EXPECT_EQ(GetWindowWord(beta, GWW_ID), kFirstChild + 1);
  EXPECT_EQ(Active(), beta);
  EXPECT_EQ(GetFocus(), beta);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Alpha", "&2 Beta*"}));
  // Beta's activation: Alpha hears it lost to Beta, Beta that it won from Alpha.
  ASSERT_GE(m_.activations.size(), 3u);
  const Activation& lost = m_.activations[m_.activations.size() - 2];
  const Activation& won = m_.activations.back();
  EXPECT_EQ(lost.child, alpha);
  EXPECT_EQ(lost.activated, FALSE);
  EXPECT_EQ(won.child, beta);
  EXPECT_EQ(won.activated, TRUE);
  for (const Activation* a : {&lost, &won}) {
    EXPECT_EQ(a->gaining, beta);
    EXPECT_EQ(a->losing, alpha);
  }

  // A click on the part of Alpha that shows.
  win16test::Click(alpha, 10, 10);
  EXPECT_EQ(Active(), alpha);
  EXPECT_EQ(GetFocus(), alpha);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Alpha*", "&2 Beta"}));

  SendMessage(m_.client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), beta);
  SendMessage(m_.client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), alpha) << "next visits every child in turn";
  SendMessage(m_.client, WM_MDINEXT, 0, 1);
  EXPECT_EQ(Active(), beta) << "previous";

  // Ctrl+F6 through the loop's TranslateMDISysAccel.
  win16test::QueueKey(VK_F6, false, true);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (!TranslateMDISysAccel(m_.client, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  EXPECT_EQ(Active(), alpha);

  EXPECT_TRUE(win16test::ChooseMenuItem(m_.frame, {"Window", "2 Beta"}));
  win16test::SettleInput();
  EXPECT_EQ(Active(), beta);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Alpha", "&2 Beta*"}));

  // A new title shows in the list.
  SetWindowText(alpha, "Gamma");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Gamma", "&2 Beta*"}));
}

TEST_F(UserMdi, AMaximizedChildShowsInTheFrameCaptionAndMenuBar) {
  HWND alpha = Make("Alpha", 10, 10);
  HWND beta = Make("Beta", 100, 80);
  int items = GetMenuItemCount(m_.bar);
  SendMessage(m_.client, WM_MDIMAXIMIZE, WPARAM(beta), 0);
  win16test::SettleInput();
  bool maximized = false;
  EXPECT_EQ(Active(&maximized), beta);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(Text(m_.frame), "MDI Frame - [Beta]");
  ASSERT_EQ(GetMenuItemCount(m_.bar), items + 2);
  EXPECT_EQ(GetSubMenu(m_.bar, 0), GetSystemMenu(beta, FALSE)) << "the child's system menu leads the bar";
  EXPECT_EQ(GetMenuItemID(m_.bar, items + 1), UINT(SC_RESTORE)) << "its restore button ends it";
  RECT client, area = ClientArea();
  GetClientRect(beta, &client);
  EXPECT_EQ(client.right, area.right);
  EXPECT_EQ(client.bottom, area.bottom);
  RECT caption_gone = Place(beta);
  EXPECT_LT(caption_gone.top, -GetSystemMetrics(SM_CYCAPTION) + 1) << "its caption lies above the client";

  // Another child activated takes the maximized state over.
  SendMessage(m_.client, WM_MDIACTIVATE, WPARAM(alpha), 0);
  EXPECT_TRUE(IsZoomed(alpha));
  EXPECT_FALSE(IsZoomed(beta));
  EXPECT_EQ(Text(m_.frame), "MDI Frame - [Alpha]");
  EXPECT_EQ(GetSubMenu(m_.bar, 0), GetSystemMenu(alpha, FALSE));
  EXPECT_EQ(GetMenuItemCount(m_.bar), items + 2);

  // The restore button, clicked.
  RECT button;
  ASSERT_TRUE(win16::user::MenuBarItemRect(m_.frame, items + 1, &button));
  EXPECT_EQ(button.right, [&] {
    RECT bar;
    GetWindowRect(m_.frame, &bar);
    return int16_t(bar.right - GetSystemMetrics(SM_CXFRAME));
  }()) << "at the right end of the bar";
  win16test::ClickScreen(POINT{int16_t((button.left + button.right) / 2), int16_t((button.top + button.bottom) / 2)});
  win16test::SettleInput();
  EXPECT_FALSE(IsZoomed(alpha));
  EXPECT_TRUE(Same(Place(alpha), RECT{10, 10, 210, 160})) << Show(Place(alpha));
  EXPECT_EQ(Text(m_.frame), "MDI Frame");
  EXPECT_EQ(GetMenuItemCount(m_.bar), items);

  // Maximized again, then Close from its system menu in the frame's bar.
  SendMessage(m_.client, WM_MDIMAXIMIZE, WPARAM(alpha), 0);
  win16test::SettleInput();
  EXPECT_TRUE(win16test::ChooseMenuItem(m_.frame, {"", "Close"}));
  win16test::SettleInput();
  EXPECT_FALSE(IsWindow(alpha));
  EXPECT_EQ(Active(&maximized), beta);
  EXPECT_TRUE(maximized) << "the next child is shown maximized as the last one was";
  EXPECT_EQ(Text(m_.frame), "MDI Frame - [Beta]");
  EXPECT_EQ(GetSubMenu(m_.bar, 0), GetSystemMenu(beta, FALSE));
  EXPECT_EQ(GetMenuItemCount(m_.bar), items + 2);
  EXPECT_TRUE(IsMenu(GetSystemMenu(beta, FALSE)));

  // The frame's own text set while a child is maximized keeps the child's part.
  SetWindowText(m_.frame, "Renamed");
  EXPECT_EQ(Text(m_.frame), "Renamed - [Beta]");
  SendMessage(m_.client, WM_MDIRESTORE, WPARAM(beta), 0);
  EXPECT_EQ(Text(m_.frame), "Renamed");
}

TEST_F(UserMdi, TiledCascadedMinimizedArrangedAndDestroyed) {
  HWND alpha = Make("Alpha", 10, 10);
  HWND beta = Make("Beta", 100, 80);
  RECT a = ClientArea();
  int w = a.right, h = a.bottom;

  // Side by side, the active child first; then one above the other.
  SendMessage(m_.client, WM_MDITILE, MDITILE_VERTICAL, 0);
  EXPECT_TRUE(Same(Place(beta), RECT{0, 0, int16_t(w / 2), int16_t(h)})) << Show(Place(beta));
  EXPECT_TRUE(Same(Place(alpha), RECT{int16_t(w / 2), 0, int16_t(w), int16_t(h)})) << Show(Place(alpha));
  SendMessage(m_.client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  EXPECT_TRUE(Same(Place(beta), RECT{0, 0, int16_t(w), int16_t(h / 2)})) << Show(Place(beta));
  EXPECT_TRUE(Same(Place(alpha), RECT{0, int16_t(h / 2), int16_t(w), int16_t(h)})) << Show(Place(alpha));

  // Cascade: the back one at the top left, the active one a step down and
  // right of it, each as big as the step leaves.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  SendMessage(m_.client, WM_MDICASCADE, 0, 0);
  EXPECT_TRUE(Same(Place(alpha), RECT{0, 0, int16_t(w - step), int16_t(h - step)})) << Show(Place(alpha));
  EXPECT_TRUE(Same(Place(beta), RECT{int16_t(step), int16_t(step), int16_t(w), int16_t(h)})) << Show(Place(beta));
  EXPECT_EQ(Active(), beta);

  // A minimized child is an icon at the bottom, with nothing of its own
  // children showing on it; tiling leaves its row free.
  HWND inner = CreateWindow("STATIC", "inside", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40, alpha, HMENU(5), 0, nullptr);
  ASSERT_FALSE(win16::user::VisibleRegion(inner, false).empty());
  SendMessage(alpha, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  win16test::SettleInput();
  ASSERT_TRUE(IsIconic(alpha));
  EXPECT_TRUE(win16::user::VisibleRegion(inner, false).empty());
  // Its title under the icon: text on the workspace, in the caption's
  // colours once it is the active child.
  auto title_pixels = [&](COLORREF colour) {
    win16test::SettleInput();
    RECT icon;
    GetWindowRect(alpha, &icon);
    int n = 0;
    for (int y = icon.bottom + 2; y < icon.bottom + 16; ++y)
      for (int x = icon.left - 16; x < icon.right + 16; ++x) n += screentest::ScreenPixel(x, y) == colour;
    return n;
  };
  EXPECT_GT(title_pixels(GetSysColor(COLOR_WINDOWTEXT)), 0);
  EXPECT_EQ(title_pixels(GetSysColor(COLOR_ACTIVECAPTION)), 0);
  SendMessage(m_.client, WM_MDIACTIVATE, WPARAM(alpha), 0);
  EXPECT_GT(title_pixels(GetSysColor(COLOR_ACTIVECAPTION)), 0);
  SendMessage(m_.client, WM_MDIACTIVATE, WPARAM(beta), 0);
  int spacing = GetSystemMetrics(SM_CYICONSPACING), icon = GetSystemMetrics(SM_CXICON);
  int inset = (spacing - icon) / 2;
  EXPECT_TRUE(Same(Place(alpha), RECT{int16_t(inset), int16_t(h - spacing + inset), int16_t(inset + icon),
                                      int16_t(h - spacing + inset + icon)}))
      << Show(Place(alpha));
  SendMessage(m_.client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  EXPECT_TRUE(Same(Place(beta), RECT{0, 0, int16_t(w), int16_t(h - spacing)})) << Show(Place(beta));
  EXPECT_TRUE(IsIconic(alpha));

  // Both minimized, an icon moved away, then arranged back into the row.
  SendMessage(beta, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  win16test::SettleInput();
  ASSERT_TRUE(IsIconic(beta));
  SetWindowPos(alpha, 0, 300, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessage(m_.client, WM_MDIICONARRANGE, 0, 0);
  RECT ia = Place(alpha), ib = Place(beta);
  EXPECT_EQ(ib.left, inset) << "the icon that stayed in the row keeps the first place";
  EXPECT_EQ(ia.left, inset + spacing);
  EXPECT_EQ(ia.top, h - spacing + inset);
  EXPECT_EQ(ib.top, h - spacing + inset);

  // Restored from the Window menu; then destroyed both ways.
  EXPECT_TRUE(win16test::ChooseMenuItem(m_.frame, {"Window", "1 Alpha"}));
  win16test::SettleInput();
  EXPECT_FALSE(IsIconic(alpha));
  EXPECT_EQ(Active(), alpha);
  SendMessage(m_.client, WM_MDIDESTROY, WPARAM(alpha), 0);
  EXPECT_FALSE(IsWindow(alpha));
  EXPECT_EQ(Active(), beta);
  EXPECT_EQ(GetWindowWord(beta, GWW_ID), kFirstChild) << "the ids stay in a row";
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Beta*"}));
  DestroyWindow(beta);
  EXPECT_EQ(Active(), HWND(0));
  EXPECT_TRUE(Listed().empty()) << "no children, no list";
  EXPECT_TRUE(IsWindow(m_.client));
}

TEST_F(UserMdi, ChildrenMadeAndDestroyedFromInsideTheClientsOwnMessages) {
  HWND nest = Make("Nest", 10, 10);
  ASSERT_TRUE(nest);
  HWND inner = win16test::FindWindowBy({"MdiDoc", "Inner", -1, m_.client});
  ASSERT_TRUE(inner) << "made from inside Nest's WM_CREATE";
  EXPECT_EQ(Active(), nest);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Inner", "&2 Nest*"}));
  EXPECT_EQ(GetWindowWord(inner, GWW_ID), kFirstChild);
  EXPECT_EQ(GetWindowWord(nest, GWW_ID), kFirstChild + 1);

  HWND quitter = Make("Quitter", 50, 50);
  SendMessage(m_.client, WM_MDIMAXIMIZE, WPARAM(quitter), 0);
  EXPECT_EQ(Text(m_.frame), "MDI Frame - [Quitter]");
  // Leaving it makes it destroy itself inside the activation of Inner.
  SendMessage(m_.client, WM_MDIACTIVATE, WPARAM(inner), 0);
  win16test::SettleInput();
  EXPECT_FALSE(IsWindow(quitter));
  bool maximized = false;
  EXPECT_EQ(Active(&maximized), inner);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "&1 Inner*", "&2 Nest"}));
  EXPECT_EQ(GetFocus(), inner);
  int n = GetMenuItemCount(m_.bar);
  EXPECT_TRUE(maximized) << "the maximized state passed on";
  EXPECT_EQ(n, 4) << "one system menu and one restore button in the bar";
  EXPECT_EQ(GetSubMenu(m_.bar, 0), GetSystemMenu(inner, FALSE));
  EXPECT_EQ(Text(m_.frame), "MDI Frame - [Inner]");
}

TEST(UserMdiArrange, TilesFillTheAreaWithoutGapsOrOverlaps) {
  struct Case {
    int count;
    bool horizontal;
    int lines;  // columns (vertical) or rows (horizontal)
  };
  RECT area{0, 0, 600, 400};
  for (Case c : {Case{1, false, 1}, Case{2, false, 2}, Case{3, false, 3}, Case{4, true, 2}, Case{5, false, 3},
                 Case{5, true, 3}, Case{7, true, 4}}) {
    auto rects = win16::user::mdi::TileRects(area, c.count, c.horizontal);
    ASSERT_EQ(int(rects.size()), c.count);
    long covered = 0;
    std::vector<int> starts;
    for (size_t i = 0; i < rects.size(); ++i) {
      const RECT& r = rects[i];
      covered += long(r.right - r.left) * (r.bottom - r.top);
      int start = c.horizontal ? r.top : r.left;
      if (std::find(starts.begin(), starts.end(), start) == starts.end()) starts.push_back(start);
      for (size_t j = 0; j < i; ++j) {
        RECT both;
        EXPECT_FALSE(win16::user::RectIntersect(r, rects[j], &both)) << c.count << " windows: " << i << " and " << j;
      }
    }
    EXPECT_EQ(covered, 600L * 400L) << c.count << " windows";
    EXPECT_EQ(int(starts.size()), c.lines) << c.count << " windows";
  }
  // A long cascade starts again at the top left rather than shrink its windows.
  auto cascade = win16::user::mdi::CascadeRects(area, 40);
  for (const RECT& r : cascade) {
    EXPECT_GE(r.right - r.left, 300);
    EXPECT_GE(r.bottom - r.top, 200);
    EXPECT_LE(r.right, 600);
    EXPECT_LE(r.bottom, 400);
  }
}

}  // namespace

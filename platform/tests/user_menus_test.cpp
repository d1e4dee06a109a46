// Menus chosen by mouse and by keyboard through the input path, a grayed
// item sending nothing, TrackPopupMenu, and accelerators that go through
// the program's update handlers first.
#include <gtest/gtest.h>

#include "user_screen_support.h"
#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

using namespace screentest;

constexpr UINT kOpen = 101, kSave = 102, kExit = 103, kCopy = 201, kRefresh = 300;

struct Frame {
  HWND hwnd = 0;
  HMENU file = 0, edit = 0;
};

// When set, the frame's WM_INITMENUPOPUP enables Save, as an update handler would.
bool& EnableSaveOnInit() {
  static bool flag = false;
  return flag;
}

HWND OpenPopup() { return win16test::FindWindowBy({"#32768", "", -1, 0}); }

// When set, the next idle menu loop is seen (is a pop-up open?) and closed with Esc.
bool& CloseOnIdle() {
  static bool flag = false;
  return flag;
}
bool& OpenWhenIdle() {
  static bool open = false;
  return open;
}

// What the box that Exit asks gave.
int& ExitAnswer() {
  static int answer = 0;
  return answer;
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Got{hwnd, msg, wParam, lParam, RECT{0, 0, 0, 0}});
  if (msg == WM_ENTERIDLE && CloseOnIdle() && !win16test::InputPending()) {
    CloseOnIdle() = false;
    OpenWhenIdle() = OpenPopup() != 0;
    win16test::QueueKey(VK_ESCAPE);
    win16test::QueueKey(VK_ESCAPE);
  }
  if (msg == WM_INITMENUPOPUP && EnableSaveOnInit()) EnableMenuItem(HMENU(wParam), kSave, MF_BYCOMMAND | MF_ENABLED);
  if (msg == WM_COMMAND && wParam == kExit) ExitAnswer() = MessageBox(hwnd, "Leave now?", "Menus", MB_YESNO);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

Frame MakeFrame(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &FrameProc;
  wc.hInstance = instance;
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = "MenuFrame";
  RegisterClass(&wc);
  Frame f;
  f.file = CreatePopupMenu();
  AppendMenu(f.file, MF_STRING, kOpen, "&Open...\tCtrl+O");
  AppendMenu(f.file, MF_STRING | MF_GRAYED, kSave, "&Save\tCtrl+S");
  AppendMenu(f.file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(f.file, MF_STRING, kExit, "E&xit");
  f.edit = CreatePopupMenu();
  AppendMenu(f.edit, MF_STRING, kCopy, "&Copy");
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, UINT(f.file), "&File");
  AppendMenu(bar, MF_POPUP, UINT(f.edit), "&Edit");
  f.hwnd = CreateWindow("MenuFrame", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, 0, bar, instance,
                        nullptr);
  win16test::SettleInput();
  return f;
}

std::vector<WPARAM> Commands() {
  std::vector<WPARAM> out;
  for (auto& g : Of(WM_COMMAND)) out.push_back(g.wParam);
  return out;
}

TEST(ScreenMenus, ChosenByMouseAndByKeyboardAGrayedItemSendsNothing) {
  win16test::Session session;
  Log().clear();
  Frame f = MakeFrame(session.instance());
  ASSERT_TRUE(f.hwnd);
  ASSERT_EQ(GetMenu(f.hwnd) != 0, true);

  EXPECT_TRUE(win16test::ChooseMenuItem(f.hwnd, {"File", "Open..."}));
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kOpen}));
  auto init = Of(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].wParam, f.file);
  EXPECT_EQ(LOWORD(init[0].lParam), 0);
  EXPECT_FALSE(OpenPopup());

  Log().clear();
  EXPECT_TRUE(win16test::ChooseMenuItem(f.hwnd, {"File", "Save"}));
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(OpenPopup());

  // Alt+F opens File, O chooses Open.
  Log().clear();
  SetFocus(f.hwnd);
  win16test::QueueKey('F', false, false, true);
  win16test::QueueKey('O');
  win16test::SettleInput();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kOpen}));

  // Alt alone selects the bar; Right, Down and Enter choose Edit's Copy.
  Log().clear();
  win16test::QueueKey(VK_MENU);
  win16test::QueueKey(VK_RIGHT);
  win16test::QueueKey(VK_DOWN);
  win16test::QueueKey(VK_RETURN);
  win16test::SettleInput();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kCopy}));

  // S on the grayed Save does nothing and leaves the menu open (the loop
  // goes idle with the pop-up still there); Esc twice closes it.
  Log().clear();
  win16test::QueueKey('F', false, false, true);
  win16test::QueueKey('S');
  CloseOnIdle() = true;
  win16test::SettleInput();
  EXPECT_TRUE(OpenWhenIdle());
  EXPECT_FALSE(OpenPopup());
  EXPECT_TRUE(Commands().empty());
}

TEST(ScreenMenus, ABoxTheChosenCommandOpensGoesToTheCallersHook) {
  win16test::Session session;
  Log().clear();
  Frame f = MakeFrame(session.instance());
  ExitAnswer() = 0;
  std::string asked;
  win16test::ModalHookScope answer([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalMessageBox) return 0;
    asked = w.text ? w.text : "";
    return IDYES;
  });
  EXPECT_TRUE(win16test::ChooseMenuItem(f.hwnd, {"File", "Exit"}));
  win16test::SettleInput();
  EXPECT_EQ(asked, "Leave now?");
  EXPECT_EQ(ExitAnswer(), IDYES);
  EXPECT_EQ(answer.opened(), 1);
}

TEST(ScreenMenus, TrackPopupMenuPostsTheCommandChosen) {
  win16test::Session session;
  Log().clear();
  Frame f = MakeFrame(session.instance());
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
    if (w.kind != win16::kModalMenu) return 0;
    RECT r;
    GetWindowRect(w.hwnd, &r);
    win16test::QueueClick(POINT{int16_t(r.left + 20), int16_t(r.top + 10)});  // the first item
    return 0;
  });
  EXPECT_TRUE(TrackPopupMenu(f.edit, TPM_LEFTALIGN, 100, 100, 0, f.hwnd, nullptr));
  win16test::SettleInput();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kCopy}));
  EXPECT_EQ(hook.opened(), 1);
}

// Takes input as a program's main loop does, accelerators first.
void PumpWithAccelerators(HWND frame, HACCEL table) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (!TranslateAccelerator(frame, table, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  EXPECT_FALSE(win16test::InputPending());
}

TEST(ScreenMenus, AcceleratorsSendTheirCommandUnlessTheItemIsGrayed) {
  win16test::Session session;
  Log().clear();
  EnableSaveOnInit() = false;
  Frame f = MakeFrame(session.instance());
  SetFocus(f.hwnd);
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'O', kOpen}, {FVIRTKEY | FCONTROL, 'S', kSave}, {FVIRTKEY, VK_F5, kRefresh}};
  HACCEL table = CreateAcceleratorTable(entries, 3);
  ASSERT_TRUE(table);

  Log().clear();
  win16test::QueueKey('O', false, true);
  PumpWithAccelerators(f.hwnd, table);
  auto cmds = Of(WM_COMMAND);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].wParam, kOpen);
  EXPECT_EQ(HIWORD(cmds[0].lParam), 1);  // from an accelerator

  // Save is grayed: nothing is sent, but the update handlers were asked.
  Log().clear();
  win16test::QueueKey('S', false, true);
  PumpWithAccelerators(f.hwnd, table);
  EXPECT_TRUE(Of(WM_COMMAND).empty());
  ASSERT_FALSE(Of(WM_INITMENUPOPUP).empty());
  EXPECT_EQ(Of(WM_INITMENUPOPUP)[0].wParam, f.file);

  // An update handler that enables it lets the same key through.
  Log().clear();
  EnableSaveOnInit() = true;
  win16test::QueueKey('S', false, true);
  PumpWithAccelerators(f.hwnd, table);
  EnableSaveOnInit() = false;
  ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(Of(WM_COMMAND)[0].wParam, kSave);

  // A command on no menu; and a plain O is only a character.
  Log().clear();
  win16test::QueueKey(VK_F5);
  win16test::QueueKey('O');
  PumpWithAccelerators(f.hwnd, table);
  ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(Of(WM_COMMAND)[0].wParam, kRefresh);
  ASSERT_EQ(Of(WM_CHAR).size(), 1u);
  EXPECT_EQ(Of(WM_CHAR)[0].wParam, 'o');
  DestroyAcceleratorTable(table);
}

}  // namespace

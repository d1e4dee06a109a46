// Message boxes: a real box with a modal loop, its owner disabled while it
// runs and the task's other windows still served; answered by the test hook
// directly or through the mouse and keys; headless, its default button.
#include <gtest/gtest.h>

#include "win16test/driver.h"
#include "win16test/testing.h"

namespace {

using win16test::CallerWindow;
using win16test::Session;

TEST(ScreenMessageBox, TheHookSeesARealBoxWithItsOwnerDisabled) {
  Session session;
  CallerWindow owner;
  ShowWindow(owner.hwnd(), SW_SHOW);
  bool owner_enabled_meanwhile = true;
  std::string caption, cls;
  win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
    owner_enabled_meanwhile = IsWindowEnabled(owner.hwnd());
    char buf[64];
    GetWindowText(w.hwnd, buf, sizeof buf);
    caption = buf;
    GetClassName(w.hwnd, buf, sizeof buf);
    cls = buf;
    return IDNO;
  });
  EXPECT_EQ(MessageBox(owner.hwnd(), "Delete?", "Files", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_FALSE(owner_enabled_meanwhile);
  EXPECT_EQ(caption, "Files");
  EXPECT_EQ(cls, "#32770");
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
  EXPECT_FALSE(win16test::FindWindowBy({"#32770", "", -1, 0}));
  EXPECT_EQ(GetActiveWindow(), owner.hwnd());
}

TEST(ScreenMessageBox, PressedWithTheMouseOrKeysWhileOtherWindowsAreServed) {
  Session session;
  CallerWindow owner, other;
  struct Case {
    UINT type;
    int press;      // a button clicked, or 0
    BYTE key;       // else a key pressed
    int expected;
  } cases[] = {
      {MB_RETRYCANCEL, IDRETRY, 0, IDRETRY},
      {MB_YESNOCANCEL, IDNO, 0, IDNO},
      {MB_OKCANCEL, 0, VK_ESCAPE, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, 0, VK_RETURN, IDNO},
      {MB_YESNO, 0, 'Y', IDYES},
  };
  for (const Case& c : cases) {
    other.Clear();
    win16test::ModalHookScope hook([&](const win16::ModalWindow& w) {
      PostMessage(other.hwnd(), WM_USER + 7, 0, 0);
      if (c.press)
        EXPECT_TRUE(win16test::PressMessageBoxButton(w.hwnd, c.press));
      else
        win16test::QueueKey(c.key);
      return 0;
    });
    EXPECT_EQ(MessageBox(owner.hwnd(), "Try again?", "Network", c.type), c.expected) << c.type;
    EXPECT_EQ(other.Of(WM_USER + 7).size(), 1u);  // served inside the box's loop
  }
}

TEST(ScreenMessageBox, HeadlessWithoutAnAnswerItWritesAndGivesItsDefault) {
  Session session;
  struct Case {
    const char* caption;
    UINT type;
    int expected;
    const char* written;
  } cases[] = {
      {"Files", MB_YESNO | MB_DEFBUTTON2, IDNO, "[Files] Delete?\n"},
      {"Files", MB_YESNOCANCEL, IDYES, "[Files] Delete?\n"},
      {nullptr, MB_OK | MB_ICONHAND, IDOK, "[Error] Delete?\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, "Delete?", c.caption, c.type), c.expected);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
  }
  // A hook that leaves the box alone gives the same.
  win16test::ModalHookScope hook([](const win16::ModalWindow&) { return 0; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(0, "Delete?", "Files", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Files] Delete?\n");
}

}  // namespace

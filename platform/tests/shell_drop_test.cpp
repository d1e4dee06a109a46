// Drag and drop: two host files dropped on a window that accepts files
// arrive as DOS paths; DragQueryFile with 0xFFFF and an index (and a buffer
// too small), DragQueryPoint, DragFinish; a drop handle that a program
// built wrongly reads as nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "win/shellapi.h"
#include "win/ctl3d.h"
#include "win/winhelp.h"
#include "win16test/drop.h"
#include "win16test/testing.h"

namespace {

using namespace win16test;

TEST(DragDrop, TwoHostFilesArriveAsDosPaths) {
  Session session;
  CallerWindow caller;
  std::filesystem::create_directories(session.HostPath("IN"));
  std::ofstream(session.HostPath("IN/ONE.TXT")) << "1";
  std::ofstream(session.HostPath("IN/TWO.DAT")) << "2";
  EXPECT_FALSE(DropFiles(caller.hwnd(), {session.HostPath("IN/ONE.TXT")}, POINT{1, 1}));
  DragAcceptFiles(caller.hwnd(), TRUE);
  EXPECT_TRUE(GetWindowLong(caller.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  ASSERT_TRUE(DropFiles(caller.hwnd(), {session.HostPath("IN/ONE.TXT"), session.HostPath("IN/TWO.DAT")}, POINT{7, 9}));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, caller.hwnd(), WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  HDROP drop = HDROP(msg.wParam);
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
  char name[64];
  EXPECT_EQ(DragQueryFile(drop, 0, name, sizeof name), 13u);
  EXPECT_STREQ(name, "C:\\IN\\ONE.TXT");
  EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 13u);
  EXPECT_EQ(DragQueryFile(drop, 1, name, 6), 5u);
  EXPECT_STREQ(name, "C:\\IN");
  EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0u);
  POINT pt{};
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 7);
  EXPECT_EQ(pt.y, 9);
  DragFinish(drop);
  EXPECT_EQ(GlobalSize(drop), 0u);

  // A program's own handle whose header points past its end.
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 12);
  auto* p = static_cast<BYTE*>(GlobalLock(bad));
  WORD size = 200;
  memcpy(p, &size, 2);
  GlobalUnlock(bad);
  EXPECT_EQ(DragQueryFile(HDROP(bad), 0xFFFF, nullptr, 0), 0u);
  EXPECT_FALSE(DragQueryPoint(HDROP(bad), &pt));
  DragFinish(HDROP(bad));
}

// CTL3D's calls succeed; WinHelp's calls are recorded for the session.
TEST(SmallLibraries, Ctl3dSucceedsAndWinHelpIsRecorded) {
  Session session;
  CallerWindow caller;
  EXPECT_TRUE(Ctl3dRegister(session.instance()));
  EXPECT_TRUE(Ctl3dAutoSubclass(session.instance()));
  EXPECT_TRUE(Ctl3dColorChange());
  EXPECT_TRUE(Ctl3dUnregister(session.instance()));
  EXPECT_TRUE(WinHelp(caller.hwnd(), "intro.hlp", HELP_CONTEXT, 0x18007));
  EXPECT_TRUE(WinHelp(caller.hwnd(), "intro.hlp", HELP_QUIT, 0));
  auto calls = win16::HelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, "intro.hlp");
  EXPECT_EQ(calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 0x18007u);
  EXPECT_EQ(calls[1].command, HELP_QUIT);
}

}  // namespace

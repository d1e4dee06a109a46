// Drag and drop: two host files dropped on a window that accepts files
// arrive as DOS paths; DragQueryFile with 0xFFFF and an index (and a buffer
// too small), DragQueryPoint, DragFinish; a drop handle that a program
// built wrongly reads as nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "win/shellapi.h"
#include "win/ctl3d.h"
#include "win/dosrt.h"
#include "win/winhelp.h"
#include "win16test/drop.h"
#include "win16test/testing.h"

namespace {

using namespace win16test;

// DropFiles posts nothing until the window accepts files: the first call must fail, and only after
// DragAcceptFiles sets WS_EX_ACCEPTFILES does the second leave a WM_DROPFILES whose wParam is the
// drop handle. The handle stays readable until DragFinish, so every query comes before it.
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
  // The count leaves out the terminating zero: C:\IN\ONE.TXT is 13 characters. With a null buffer,
  // as for index 1 below, the same number is the length a caller must make room for.
  EXPECT_EQ(DragQueryFile(drop, 0, name, sizeof name), 13u);
  EXPECT_STREQ(name, "C:\\IN\\ONE.TXT");
  EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 13u);
  // A buffer of 6 takes 5 characters and the zero, and the result is the 5 copied, not the 13 of
  // the full path.
  EXPECT_EQ(DragQueryFile(drop, 1, name, 6), 5u);
  EXPECT_STREQ(name, "C:\\IN");
  // Two files have indexes 0 and 1, so 2 is already past the end.
  EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0u);
  POINT pt{};
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 7);
  EXPECT_EQ(pt.y, 9);
  DragFinish(drop);
  // A size of 0 shows that DragFinish released the block.
  EXPECT_EQ(GlobalSize(drop), 0u);

  // A program's own handle whose header points past its end.
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 12);
  auto* p = static_cast<BYTE*>(GlobalLock(bad));
  // The first word claims 200 in a block of 12 bytes, so a reader that trusted it would run past
  // the allocation. Both queries have to refuse the handle.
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
  // The data needs more than 16 bits: cut to a word, 0x18007 would come back as 0x8007, which the
  // check on calls[0].data would catch.
  EXPECT_TRUE(WinHelp(caller.hwnd(), "intro.hlp", HELP_CONTEXT, 0x18007));
  EXPECT_TRUE(WinHelp(caller.hwnd(), "intro.hlp", HELP_QUIT, 0));
  auto calls = win16::HelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, "intro.hlp");
  EXPECT_EQ(calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 0x18007u);
  EXPECT_EQ(calls[1].command, HELP_QUIT);
}

// A program that tells what it was started with and ends at once.
std::atomic<int> g_started{0};
// No lock guards these strings. StartedWinMain fills them before it raises g_started, and the test
// reads them only after it has seen the count reach 1; raising the count earlier would let the
// test read them half written.
std::string g_started_args, g_started_dir;

int StartedWinMain(HINSTANCE, HINSTANCE, LPSTR args, int) {
  char dir[260] = {};
  g_started_args = args;
  g_started_dir = _getcwd(dir, sizeof dir) ? dir : "";
  ++g_started;
  return 0;
}
const ModuleDescriptor kStarted = {"STARTED", MODULE_PROGRAM, nullptr, nullptr, StartedWinMain, nullptr, 0, nullptr};
WIN_MODULE(kStarted)

TEST(ShellExecute, StartsAProgramWithItsParametersInTheDirectoryGiven) {
  Session session;
  std::filesystem::create_directories(session.HostPath("SETUP"));
  char before[260] = {};
  ASSERT_NE(_getcwd(before, sizeof before), nullptr);

  // A result above 32 is an instance handle; 32 and below are error codes, which the failing calls
  // further down rely on.
  HINSTANCE started = ShellExecute(0, nullptr, "C:\\STARTED.EXE", "C:\\SOURCE /T", "C:\\SETUP", SW_RESTORE);
  EXPECT_GT(UINT(started), 32u);
  // The program may not have run yet when ShellExecute returns, so wait for its count before
  // reading what it stored.
  ASSERT_TRUE(PumpUntil([] { return g_started == 1; }));
  EXPECT_EQ(g_started_args, "C:\\SOURCE /T");
  EXPECT_EQ(g_started_dir, "C:\\SETUP");
  char after[260] = {};
  ASSERT_NE(_getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(after, before) << "the caller's directory is its own again";

  // Three ways to fail: a verb the program has no association for, a directory that does not exist
  // (3, path not found), and a program that cannot be found. The count staying at 1 proves that
  // none of them started it after all.
  EXPECT_EQ(UINT(ShellExecute(0, "print", "C:\\STARTED.EXE", nullptr, nullptr, SW_SHOW)), UINT(SE_ERR_NOASSOC));
  EXPECT_EQ(UINT(ShellExecute(0, "open", "C:\\STARTED.EXE", nullptr, "C:\\NOWHERE", SW_SHOW)), 3u);
  EXPECT_LE(UINT(ShellExecute(0, nullptr, "no-such-program-anywhere", nullptr, nullptr, SW_SHOW)), 32u);
  EXPECT_EQ(g_started, 1);
}

}  // namespace

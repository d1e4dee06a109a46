// Tasks and their lifetime: exit codes, a window class that outlives the
// instance that registered it, the test's own task, and a session that ends
// while tasks are still running.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/core.h"
#include "core/modules.h"
#include "core/task.h"
#include "win/toolhelp.h"
#include "win16test/testing.h"

namespace {

constexpr UINT kGo = WM_USER + 20;

// A program that waits for its quit message and returns what WinMain's
// caller would see: the quit's wParam, or -1 straight away for "fail".
int QuitWinMain(HINSTANCE, HINSTANCE, LPSTR args, int) {
  if (std::string(args) == "fail") return -1;
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return int(msg.wParam);
}
const ModuleDescriptor kQuitApp = {"QUITAPP", MODULE_PROGRAM, nullptr, nullptr, QuitWinMain, nullptr, 0, nullptr};
WIN_MODULE(kQuitApp)

HTASK TaskOf(UINT instance) {
  for (auto& task : win16::core::AllTasks())
    if (task->instance == instance) return task->handle;
  return 0;
}

TEST(Tasks, ExitCodeIsSixteenBitsAndMinusOneIsKnown) {
  win16test::Session session;
  PostQuitMessage(-1);
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 0xFFFF);

  struct Case {
    const char* args;
    int quit_code;
    int exit_code;
  } cases[] = {{"fail", 0, -1}, {"", -1, -1}, {"", 300, 300}, {"", 0, 0}};
  for (const Case& c : cases) {
    UINT inst = WinExec((std::string("QUITAPP ") + c.args).c_str(), SW_SHOW);
    ASSERT_GE(inst, 32u);
    if (HTASK task = TaskOf(inst)) PostAppMessage(task, WM_QUIT, WPARAM(c.quit_code), 0);
    ASSERT_TRUE(win16test::PumpUntil([&] { return win16::core::ExitCodeOf(HINSTANCE(inst)).has_value(); }));
    EXPECT_EQ(*win16::core::ExitCodeOf(HINSTANCE(inst)), c.exit_code) << c.args << " " << c.quit_code;
  }
}

// A program whose first instance registers a class; a later instance, told
// to go, makes a window of it and reports whether that worked.
std::atomic<int> g_made{0};      // 1 = window made, -1 = failed
std::atomic<int> g_registered{0};
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
int ClassWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
  if (!previous) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = instance;
    wc.lpszClassName = "SharedAppClass";
    if (RegisterClass(&wc)) ++g_registered;
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (msg.message == kGo) {
      HWND hwnd = CreateWindow("SharedAppClass", "", 0, 0, 0, 1, 1, 0, 0, instance, nullptr);
      g_made = hwnd ? 1 : -1;
    }
    DispatchMessage(&msg);
  }
  return 0;
}
const ModuleDescriptor kClassApp = {"CLASSAPP", MODULE_PROGRAM, nullptr, nullptr, ClassWinMain, nullptr, 0, nullptr};
WIN_MODULE(kClassApp)

TEST(Tasks, WindowClassOutlivesItsInstanceWhileTheModuleLives) {
  win16test::Session session;
  g_registered = 0;
  UINT first = WinExec("CLASSAPP", SW_SHOW);
  UINT second = WinExec("CLASSAPP", SW_SHOW);
  ASSERT_GE(first, 32u);
  ASSERT_GE(second, 32u);
  EXPECT_EQ(g_registered, 1);
  PostAppMessage(TaskOf(first), WM_QUIT, 0, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return TaskOf(first) == 0; }));
  g_made = 0;
  PostAppMessage(TaskOf(second), kGo, 0, 0);
  ASSERT_TRUE(win16test::PumpUntil([] { return g_made != 0; }));
  EXPECT_EQ(g_made, 1) << "the class went with the instance that registered it";
  PostAppMessage(TaskOf(second), WM_QUIT, 0, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return TaskOf(second) == 0; }));

  // With no instance left the class goes; a new first instance registers it again.
  UINT third = WinExec("CLASSAPP", SW_SHOW);
  ASSERT_GE(third, 32u);
  EXPECT_EQ(g_registered, 2);
  PostAppMessage(TaskOf(third), WM_QUIT, 0, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return TaskOf(third) == 0; }));
}

TEST(Tasks, TestTaskIsAnInstanceOfItsOwnModule) {
  win16test::Session session;
  ASSERT_GE(session.instance(), 32);
  EXPECT_EQ(GetModuleHandle("TESTTASK"), session.instance());
  TASKENTRY entry{};
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(TaskFindHandle(&entry, GetCurrentTask()));
  EXPECT_EQ(entry.hInst, session.instance());
  EXPECT_STREQ(entry.szModule, "TESTTASK");
  // A class registered without an instance serves the test's instance too.
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "NoInstanceClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND hwnd = CreateWindow("NoInstanceClass", "", 0, 0, 0, 1, 1, 0, 0, session.instance(), nullptr);
  EXPECT_NE(hwnd, 0);
  DestroyWindow(hwnd);
}

TEST(Tasks, WinExecTakesAQuotedProgramName) {
  win16test::Session session;
  UINT inst = WinExec("\"QUITAPP\" fail", SW_SHOW);
  ASSERT_GE(inst, 32u);
  ASSERT_TRUE(win16test::PumpUntil([&] { return win16::core::ExitCodeOf(HINSTANCE(inst)).has_value(); }));
  EXPECT_EQ(*win16::core::ExitCodeOf(HINSTANCE(inst)), -1) << "the arguments lost their quote";
}

TEST(Tasks, SessionEndEndsTheTasksStillRunning) {
  HTASK left = 0;
  {
    win16test::Session session;
    UINT inst = WinExec("QUITAPP", SW_SHOW);
    ASSERT_GE(inst, 32u);
    left = TaskOf(inst);
    ASSERT_NE(left, 0);
  }
  EXPECT_FALSE(IsTask(left));
  // The next session starts clean.
  win16test::Session next;
  EXPECT_EQ(win16::core::TaskCount(), 1u);
}

}  // namespace

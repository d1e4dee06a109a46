// The core's shape as the window manager builds on it: one handle space in
// which no handle of one kind is valid as another, procedures in LONGs,
// the subsystem table's order, the one wait's question, the session lock's
// owner, the window tree, and KERNEL facts taken from the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/core.h"
#include "core/handles.h"
#include "core/subsystems.h"
#include "core/wait.h"
#include "user/window.h"
#include "win/dos.h"
#include "win16test/testing.h"

namespace {

using win16::core::HandleKind;
using win16test::CallerWindow;
using win16test::Session;

// One live handle of each kind is held at the same time, then each is passed to calls meant for
// the other kinds. Only the matching kind may be accepted.
TEST(CoreHandles, NoHandleOfOneKindIsValidAsAnother) {
  Session session;
  CallerWindow caller;
  HTASK task = GetCurrentTask();
  HINSTANCE instance = session.instance();
  HWND hwnd = caller.hwnd();
  HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 16);
  HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 16);
  ASSERT_NE(global, 0);
  ASSERT_NE(local, 0);
  struct Case {
    const char* what;
    WORD handle;
    HandleKind kind;
  } cases[] = {
      {"task", task, HandleKind::Task},
      {"instance", instance, HandleKind::Instance},
      {"window", hwnd, HandleKind::Window},
      {"global block", global, HandleKind::Global},
      {"local block", local, HandleKind::Local},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(win16::core::KindOfHandle(c.handle), c.kind);
    for (const Case& other : cases) {
      // Comparing addresses skips the case itself, so a handle value shared by two kinds still
      // fails.
      if (&other != &c) {
        EXPECT_NE(c.handle, other.handle) << "shared with the " << other.what;
      }
    }
    bool is_window = c.kind == HandleKind::Window, is_task = c.kind == HandleKind::Task;
    bool is_global = c.kind == HandleKind::Global, is_local = c.kind == HandleKind::Local;
    bool is_instance = c.kind == HandleKind::Instance;
    EXPECT_EQ(IsWindow(c.handle) != FALSE, is_window);
    EXPECT_EQ(IsTask(c.handle) != FALSE, is_task);
    EXPECT_EQ(GlobalSize(c.handle) != 0, is_global);
    EXPECT_EQ(LocalSize(c.handle) != 0, is_local);
    char name[64];
    EXPECT_EQ(GetModuleFileName(c.handle, name, sizeof name) != 0, is_instance);
    // The real global block is left out, since a lock taken here would have no matching unlock
    // before GlobalFree.
    if (!is_global) {
      EXPECT_EQ(GlobalLock(c.handle), nullptr);
    }
    if (!is_window) {
      EXPECT_FALSE(PostMessage(c.handle, WM_USER, 0, 0));
    }
  }
  EXPECT_EQ(GlobalFree(global), 0);
  EXPECT_EQ(LocalFree(local), 0);
  // A freed handle must stop having a kind at once.
  EXPECT_EQ(win16::core::KindOfHandle(global), HandleKind::None);
}

// A subclassing procedure as programs write one: it filters one message and
// hands every other to the procedure it replaced, saved as a LONG.
thread_local LONG t_saved_proc = 0;
constexpr UINT kAsk = WM_USER + 5;

// With wParam 0 the answer is 99 and the old procedure is not reached. With 21 the message goes on
// to Base, which returns 42. The saved procedure is thread-local, so this works only on the thread
// that stored it.
LRESULT CALLBACK Filter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kAsk && wParam == 0) return 99;
  return CallWindowProc((WNDPROC)t_saved_proc, hwnd, msg, wParam, lParam);
}

// Doubling gives 0 for wParam 0, which differs from the filter's 99 and so shows which procedure
// answered.
LRESULT CALLBACK Base(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kAsk) return LRESULT(wParam) * 2;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(CoreProcs, SubclassingThroughALongRoundTripsAndUnknownValuesFail) {
  Session session;
  WNDCLASS wc{};
  wc.lpfnWndProc = Base;
  wc.lpszClassName = "SubclassBase";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND hwnd = CreateWindow("SubclassBase", "", 0, 0, 0, 1, 1, NULL, NULL, session.instance(), NULL);
  ASSERT_NE(hwnd, 0);
  FARPROC thunk = MakeProcInstance((FARPROC)Filter, session.instance());
  // The call installs the filter and returns the procedure it replaced. That value must be saved
  // before any message arrives, because Filter forwards through it.
  t_saved_proc = SetWindowLong(hwnd, GWL_WNDPROC, thunk);
  ASSERT_NE(t_saved_proc, 0);
  EXPECT_NE(GetWindowLong(hwnd, GWL_WNDPROC), t_saved_proc);
  EXPECT_EQ(SendMessage(hwnd, kAsk, 0, 0), 99);
  EXPECT_EQ(SendMessage(hwnd, kAsk, 21, 0), 42);
  // The number also calls through CallWindowProc as a LONG and as FARPROC.
  EXPECT_EQ(CallWindowProc(t_saved_proc, hwnd, kAsk, 4, 0), 8);
  EXPECT_EQ(CallWindowProc((FARPROC)t_saved_proc, hwnd, kAsk, 5, 0), 10);
  // A value the layer never handed out fails and changes nothing.
  LONG mine = GetWindowLong(hwnd, GWL_WNDPROC);
  // Zero means failure here, which is unambiguous because the valid number saved above is not
  // zero.
  EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, LONG(0x12345678)), 0);
  EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, LONG(0)), 0);
  EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), mine);
  // Base would have answered 8, so 0 shows that no procedure ran.
  EXPECT_EQ(CallWindowProc(LONG(0x12345678), hwnd, kAsk, 4, 0), 0);
  // Restoring with the saved LONG gives back the filter's number.
  EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, t_saved_proc), mine);
  // Base now answers directly with 0 times 2; the filter would have said 99.
  EXPECT_EQ(SendMessage(hwnd, kAsk, 0, 0), 0);
  // The thunk is freed only after the window has its old procedure back.
  FreeProcInstance(thunk);
  DestroyWindow(hwnd);
}

// Parts that record the order in which the table runs them.
std::vector<std::string>& Log() {
  // A local static is built on first use, so the log does not depend on the order in which globals
  // are initialized.
  static std::vector<std::string> log;
  return log;
}
template <int N>
void Start() {
  Log().push_back("start " + std::to_string(N));
}
template <int N>
void End() {
  Log().push_back("end " + std::to_string(N));
}
template <int N>
void Ended(HTASK) {
  Log().push_back("task " + std::to_string(N));
}
// The hooks get no argument that says which part they belong to, so the number is built into each
// function by the template.
template <int N>
win16::core::Subsystem Part(int rank) {
  win16::core::Subsystem p{"test part", rank};
  p.session_start = &Start<N>;
  p.session_end = &End<N>;
  p.task_ended = &Ended<N>;
  return p;
}
// JoinSession takes the address of these parts and the test does not remove them again, so they
// need to live as long as the program.
const win16::core::Subsystem kLate = Part<2>(win16::core::kRankUser + 1);
const win16::core::Subsystem kEarly = Part<1>(win16::core::kRankDos + 1);

TEST(CoreSubsystems, SessionsAndTasksStartInRankOrderAndEndInReverse) {
  // Joined late on purpose: the rank, not the order of joining, decides.
  win16::core::JoinSession(&kLate);
  win16::core::JoinSession(&kEarly);
  Log().clear();
  {
    Session session;
    std::atomic<bool> ended{false};
    // This task only begins and ends. Its end must reach part 2 before part 1, which gives the
    // first "task 2", "task 1" pair in the log.
    std::thread task([&] {
      win16::core::AttachTask(0);
      win16::core::DetachTask();
      ended = true;
    });
    // Pumping comes first because a bare join would block this thread while it holds the session
    // lock. By the time of the join, the task has already detached.
    EXPECT_TRUE(win16test::PumpUntil([&] { return ended.load(); }));
    task.join();
  }
  // The test's own task ends after its session.
  EXPECT_EQ(Log(), (std::vector<std::string>{"start 1", "start 2", "task 2", "task 1", "end 2", "end 1", "task 2",
                                             "task 1"}));
  // This checks the whole table, including the parts that were there before the two test parts.
  // Equal ranks are allowed.
  std::vector<int> ranks;
  for (auto* p : win16::core::Subsystems()) ranks.push_back(p->rank);
  EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
}

// The answer has three forms: -1 when there is nothing to wait for, 0 when work is ready now, and
// otherwise the milliseconds until the next timer.
TEST(CoreWait, OneQuestionSaysWhenATaskHasWork) {
  Session session;
  CallerWindow caller, other;
  HTASK me = GetCurrentTask();
  win16::core::WorkFilter all, mine, sent_only;
  mine.hwnd = caller.hwnd();
  sent_only.sent_only = true;
  EXPECT_EQ(win16::core::UntilWork(me, all), -1) << "an empty queue";
  UINT timer = SetTimer(caller.hwnd(), 1, 5000, nullptr);
  long left = win16::core::UntilWork(me, all);
  // The timer has just been set to 5000 ms, so the lower bound leaves a slow run one second of
  // slack.
  EXPECT_GT(left, 4000);
  EXPECT_LE(left, 5000);
  PostMessage(other.hwnd(), WM_USER, 0, 0);
  EXPECT_EQ(win16::core::UntilWork(me, all), 0);
  // The posted message does not match this filter, but the timer belongs to the caller's window,
  // so the answer is still a wait and not -1.
  EXPECT_GT(win16::core::UntilWork(me, mine), 0) << "the message is for another window";
  // Neither the posted message nor the running timer counts for this filter.
  EXPECT_EQ(win16::core::UntilWork(me, sent_only), -1) << "nothing was sent";
  KillTimer(caller.hwnd(), timer);
  MSG msg;
  // The loop only removes messages and dispatches none. With the timer killed as well, the filter
  // for this window has nothing left to wait for.
  while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
  }
  EXPECT_EQ(win16::core::UntilWork(me, mine), -1);
}

#if WIN16_CHECK_LOCK
TEST(CoreSessionLockDeathTest, AThreadWithoutTheLockNeverRunsAProcedure) {
  // The threadsafe style runs the statement in a freshly started process, which matters because
  // the statement creates a thread of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Session session;
        CallerWindow caller;
        std::thread([&] { SendMessage(caller.hwnd(), WM_USER, 0, 0); }).join();
      },
      "SendMessage called by a thread that does not hold the session lock");
}
#endif

TEST(CoreSessionLock, KnowsItsOwner) {
  EXPECT_FALSE(win16::core::HoldsSessionLock());
  Session session;
  EXPECT_TRUE(win16::core::HoldsSessionLock());
  // Starting from true means the check passes only if the other thread really wrote its answer.
  bool other_holds = true;
  std::thread([&] { other_holds = win16::core::HoldsSessionLock(); }).join();
  EXPECT_FALSE(other_holds);
}

TEST(CoreWindows, TreeKeepsZOrderParentOwnerAndRectangles) {
  Session session;
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "TreeClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND first = CreateWindow("TreeClass", "first", WS_OVERLAPPED, 10, 20, 300, 200, NULL, NULL, 0, NULL);
  // For a popup the window argument names an owner, not a parent, so this window is top-level and
  // does not appear among the children of first.
  HWND second = CreateWindow("TreeClass", "second", WS_POPUP, 0, 0, 50, 50, first, NULL, 0, NULL);
  HWND a = CreateWindow("TreeClass", "a", WS_CHILD, 5, 6, 30, 40, first, HMENU(1), 0, NULL);
  HWND b = CreateWindow("TreeClass", "b", WS_CHILD, 0, 0, 1, 1, first, HMENU(2), 0, NULL);
  ASSERT_TRUE(first && second && a && b);
  auto top = win16::user::TopLevelWindows();
  ASSERT_GE(top.size(), 2u);
  EXPECT_EQ(top[0], second) << "a new top-level window comes on top";
  EXPECT_EQ(top[1], first);
  auto parent = win16::user::FindWindowRecord(first);
  EXPECT_EQ(parent->children, (std::vector<HWND>{a, b})) << "children keep the order they were made in";
  auto child = win16::user::FindWindowRecord(a);
  EXPECT_EQ(child->parent, first);
  EXPECT_EQ(win16::user::FindWindowRecord(second)->owner, first);
  // The rectangle is relative to the parent: left stays 5 and is not moved by the parent's 10. The
  // bottom is 6 + 40 = 46, while the client area starts at zero and ends at 30.
  EXPECT_EQ(child->rect.left, 5);
  EXPECT_EQ(child->rect.bottom, 46);
  EXPECT_EQ(child->client.right, 30);
  EXPECT_TRUE(child->update.empty());
  EXPECT_EQ(GetParent(a), first);
  // For an owned popup GetParent reports the owner, although the record keeps owner and parent
  // apart.
  EXPECT_EQ(GetParent(second), first);
  DestroyWindow(first);
  EXPECT_FALSE(IsWindow(second)) << "an owned window goes with its owner";
  EXPECT_FALSE(IsWindow(b));
}

TEST(CoreKernel, VersionReportsTheDosVersionOfInt21) {
  struct Case {
    const char* setting;
    // The digits after the dot count as hundredths, so "3.3" means minor version 30, not 3.
    // Without a setting the version is 6.22.
    BYTE major, minor;
  } cases[] = {{nullptr, 6, 22}, {"5.0", 5, 0}, {"3.3", 3, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "default");
    std::vector<win16test::IniSetting> ini;
    if (c.setting) ini.push_back({"dos", "Version", c.setting});
    // Each case opens its own session, because the setting is given when the session is made.
    Session session(ini);
    DOSREGS r{};
    // AH = 30h asks DOS for its version, which comes back with the major number in AL and the
    // minor in AH.
    r.AX = 0x3000;
    DOS3Call(&r);
    DWORD v = GetVersion();
    EXPECT_EQ(LOWORD(v), MAKEWORD(3, 10));
    // GetVersion packs the DOS half the other way round from its Windows half: major in the high
    // byte, minor in the low. For 6.22 the high word is 0616h.
    EXPECT_EQ(HIBYTE(HIWORD(v)), c.major);
    EXPECT_EQ(LOBYTE(HIWORD(v)), c.minor);
    EXPECT_EQ(r.AL(), c.major);
    EXPECT_EQ(r.AH(), c.minor);
  }
}

// The module's file name comes from WIN16.INI [modules] path; the profile is
// read outside the table lock (the thread-sanitizer build checks the order).
TEST(CoreKernel, ModuleFileNameFromTheSettings) {
  Session session({{"modules", "path", "D:\\APPS"}});
  char name[64];
  // "D:\APPS\" gives 8 characters and "TESTTASK.EXE" gives 12. The terminator is not counted.
  EXPECT_EQ(GetModuleFileName(session.instance(), name, sizeof name), 20);
  EXPECT_STREQ(name, "D:\\APPS\\TESTTASK.EXE");
  char small[5];
  // A short buffer gets a cut, terminated name and the number of characters copied: 5 bytes hold 4
  // characters and the zero.
  EXPECT_EQ(GetModuleFileName(session.instance(), small, sizeof small), 4);
  EXPECT_STREQ(small, "D:\\A");
}

}  // namespace

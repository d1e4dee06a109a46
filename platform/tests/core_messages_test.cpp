// Message order, sends across tasks, timers on the session clock, and
// messages to destroyed windows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

#include "core/core.h"
#include "win16test/testing.h"

namespace {

using win16test::CallerWindow;
using win16test::Session;

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

TEST(Messages, PostedInOrderSentAtOnceQuitLast) {
  Session session;
  CallerWindow caller;
  PostMessage(caller.hwnd(), kPing, 1, 0);
  PostMessage(caller.hwnd(), kPing, 2, 0);
  PostQuitMessage(7);
  EXPECT_EQ(SendMessage(caller.hwnd(), kPong, 3, 0), 0);
  ASSERT_EQ(caller.received().size(), 1u);  // the sent one, handled inside the call
  MSG msg;
  std::vector<WPARAM> order;
  while (GetMessage(&msg, 0, 0, 0)) {
    order.push_back(msg.wParam);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
  EXPECT_EQ(order, (std::vector<WPARAM>{1, 2}));
}

TEST(Messages, DestroyedWindowLosesItsQueuedMessages) {
  Session session;
  auto* caller = new CallerWindow;
  HWND hwnd = caller->hwnd();
  PostMessage(hwnd, kPing, 1, 0);
  // A posted WM_DESTROY is an ordinary message and destroys nothing.
  PostMessage(hwnd, WM_DESTROY, 0, 0);
  win16test::PumpFor(20);
  EXPECT_TRUE(IsWindow(hwnd));
  PostMessage(hwnd, kPing, 2, 0);
  delete caller;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessage(hwnd, kPing, 3, 0));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST(Messages, FilterByWindowTakesChildrenMessages) {
  Session session;
  CallerWindow parent;
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "ChildClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND child = CreateWindow("ChildClass", "", WS_CHILD, 0, 0, 1, 1, parent.hwnd(), HMENU(5), 0, nullptr);
  ASSERT_NE(child, 0);
  CallerWindow other;
  PostMessage(other.hwnd(), kPing, 1, 0);
  PostMessage(child, kPing, 2, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, parent.hwnd(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, child);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 5);
  EXPECT_FALSE(PeekMessage(&msg, parent.hwnd(), 0, 0, PM_REMOVE));
}

// A second task: a thread attached as a task with a window of its own that
// answers kPing sent from the test's task with wParam + 1.
LRESULT EchoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kPing) return LRESULT(wParam) + 1;
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(Messages, SendMessageAcrossTasksRunsInTheOwningTask) {
  Session session;
  WNDCLASS wc{};
  wc.lpfnWndProc = EchoProc;
  wc.lpszClassName = "EchoClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  std::atomic<HWND> echo{0};
  std::atomic<HTASK> echo_task{0};
  std::thread other([&] {
    echo_task = win16::core::AttachTask(0);
    echo = CreateWindow("EchoClass", "echo", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    win16::core::DetachTask();
  });
  ASSERT_TRUE(win16test::PumpUntil([&] { return echo != 0; }));
  EXPECT_EQ(GetWindowTask(echo), echo_task.load());
  EXPECT_NE(GetWindowTask(echo), GetCurrentTask());
  EXPECT_EQ(SendMessage(echo, kPing, 41, 0), 42);
  EXPECT_EQ(FindWindow("echoclass", nullptr), echo.load());
  PostMessage(echo, WM_CLOSE, 0, 0);
  ASSERT_TRUE(win16test::PumpUntil([&] { return !IsTask(echo_task); }));
  other.join();
  EXPECT_FALSE(IsWindow(echo));
}

void CALLBACK CountTicks(HWND, UINT, UINT, DWORD);
std::atomic<int> g_ticks{0};
void CALLBACK CountTicks(HWND, UINT, UINT, DWORD) { ++g_ticks; }

TEST(Timers, RunOnTheSessionClock) {
  // At speed 100 a 30-second timer fires within a fraction of a second.
  Session session({{"clock", "speed", "100"}});
  CallerWindow caller;
  DWORD start = GetTickCount();
  ASSERT_NE(SetTimer(caller.hwnd(), 9, 30000, nullptr), 0u);
  auto tick = caller.WaitFor(WM_TIMER, 5000);
  ASSERT_TRUE(tick);
  EXPECT_EQ(tick->wParam, 9);
  EXPECT_GE(GetTickCount() - start, 30000u);
  EXPECT_TRUE(KillTimer(caller.hwnd(), 9));
  EXPECT_FALSE(KillTimer(caller.hwnd(), 9));

  // A timer without a window fires through DispatchMessage of any loop.
  g_ticks = 0;
  UINT id = SetTimer(0, 0, 1000, CountTicks);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(win16test::PumpUntil([] { return g_ticks >= 3; }, 5000));
  KillTimer(0, id);
}

TEST(Timers, OnlyOneTimerMessagePendingAtATime) {
  Session session({{"clock", "speed", "100"}});
  CallerWindow caller;
  SetTimer(caller.hwnd(), 1, 1000, nullptr);
  // Far more than ten intervals pass without a message loop...
  usleep(200 * 1000);
  // ...yet one WM_TIMER is taken, and the next comes an interval later.
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD));
}

// CPU time of the calling thread, in milliseconds.
double ThreadCpuMs() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs body and returns the share of the real time it spent on the CPU.
template <typename Body>
double CpuShare(Body body) {
  auto start = std::chrono::steady_clock::now();
  double cpu = ThreadCpuMs();
  body();
  double real =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return (ThreadCpuMs() - cpu) / std::max(real, 1.0);
}

void CALLBACK Nothing(HWND, UINT, UINT, DWORD) {}

// A wait for what a filtered GetMessage asks for sleeps while other messages
// and other timers are due; an empty PeekMessage loop does not spin either.
TEST(Messages, WaitsDoNotSpinOverMessagesTheyDoNotTake) {
  Session session;
  CallerWindow wanted, other;
  enum Left { kPosted, kWindowlessTimer, kNothing };
  struct Case {
    Left left;
    HWND filter;
    UINT lo, hi;
  } cases[] = {
      {kPosted, wanted.hwnd(), 0, 0},           // a message for another window
      {kPosted, 0, WM_TIMER, WM_TIMER},         // a message outside the range
      {kWindowlessTimer, wanted.hwnd(), 0, 0},  // a due timer without a window
  };
  for (const Case& c : cases) {
    UINT windowless = 0;
    if (c.left == kPosted) PostMessage(other.hwnd(), kPing, 1, 0);
    if (c.left == kWindowlessTimer) windowless = SetTimer(0, 0, 1, Nothing);
    SetTimer(wanted.hwnd(), 1, 400, nullptr);
    MSG msg{};
    double share = CpuShare([&] { ASSERT_TRUE(GetMessage(&msg, c.filter, c.lo, c.hi)); });
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.hwnd, wanted.hwnd());
    EXPECT_LT(share, 0.5) << "case " << int(&c - cases);
    KillTimer(wanted.hwnd(), 1);
    if (windowless) KillTimer(0, windowless);
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
  }

  // A program's PeekMessage loop, waiting for a posted message.
  SetTimer(wanted.hwnd(), 2, 400, nullptr);
  bool seen = false;
  double share = CpuShare([&] {
    MSG msg;
    while (!seen) {
      if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) seen = msg.message == WM_TIMER;
    }
  });
  EXPECT_LT(share, 0.5);
}

// PeekMessage with PM_NOYIELD keeps the session lock: a task waiting for its
// turn with work to do does not run until the caller yields.
TEST(Messages, PeekWithNoYieldLetsNoOtherTaskRun) {
  Session session;
  std::atomic<HTASK> other_task{0};
  std::atomic<int> runs{0};
  std::thread other([&] {
    other_task = win16::core::AttachTask(0);
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) ++runs;
    win16::core::DetachTask();
  });
  ASSERT_TRUE(win16test::PumpUntil([&] { return other_task != 0; }));
  ASSERT_TRUE(PostAppMessage(other_task, WM_USER, 0, 0));
  // The other task wakes and waits for its turn.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (win16::core::SessionLockWaiters() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  ASSERT_GT(win16::core::SessionLockWaiters(), 0u);
  MSG msg;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(runs, 0);
  // Without it, the other task runs.
  EXPECT_TRUE(win16test::PumpUntil([&] { return runs == 1; }));
  PostAppMessage(other_task, WM_QUIT, 0, 0);
  EXPECT_TRUE(win16test::PumpUntil([&] { return !IsTask(other_task); }));
  other.join();
}

}  // namespace

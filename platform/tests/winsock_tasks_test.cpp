// Sockets and tasks: what a task accepts for another task's window is
// noticed there at once, a socket selected to another task's window closes
// at once, and sessions leave no host descriptor behind.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <thread>

#include "core/core.h"
#include "win16test/testing.h"
#include "win/winsock.h"
#include "winsock_support.h"

namespace {

using win16test::CallerWindow;
using win16test::PumpUntil;
using win16test::Session;
using winsock_test::Loopback;
using winsock_test::Pair;
using winsock_test::Sa;

constexpr UINT kNote = WM_USER + 1;

std::atomic<int> g_reads{0};

LRESULT ReaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kNote && WSAGETSELECTEVENT(lParam) == FD_READ) ++g_reads;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(WinsockTasks, AcceptedSocketIsNoticedByAnotherTasksWaitingWindow) {
  Session session;
  WNDCLASS wc{};
  wc.lpfnWndProc = ReaderProc;
  wc.lpszClassName = "Reader";
  ASSERT_NE(RegisterClass(&wc), 0);
  g_reads = 0;
  win16test::WindowTask reader("Reader");
  HWND window = reader.hwnd();
  ASSERT_NE(window, 0);

  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  ASSERT_EQ(bind(listener, Sa(a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  int len = sizeof a;
  getsockname(listener, Sa(a), &len);
  // The reader's window gets the reads of what this task accepts.
  ASSERT_EQ(WSAAsyncSelect(listener, window, kNote, FD_READ), 0);
  SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, Sa(a), sizeof a), 0);
  ASSERT_EQ(send(client, "hello", 5, 0), 5);
  SOCKET accepted = INVALID_SOCKET;
  ASSERT_TRUE(PumpUntil([&] { return (accepted = accept(listener, nullptr, nullptr)) != INVALID_SOCKET; }));
  u_long waiting = 0;
  ASSERT_TRUE(PumpUntil([&] { return ioctlsocket(accepted, FIONREAD, &waiting) == 0 && waiting == 5; }));
  EXPECT_TRUE(PumpUntil([] { return g_reads == 1; }, 5000));

  for (SOCKET s : {accepted, client, listener}) closesocket(s);
  WSACleanup();
}

TEST(WinsockTasks, ClosingASocketSelectedToAnotherTasksWindowClosesItAtOnce) {
  Session session;
  WNDCLASS wc{};
  wc.lpfnWndProc = ReaderProc;
  wc.lpszClassName = "Reader";
  ASSERT_NE(RegisterClass(&wc), 0);
  win16test::WindowTask reader("Reader");
  HWND window = reader.hwnd();
  ASSERT_NE(window, 0);
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  for (bool cancel_first : {false, true}) {
    SCOPED_TRACE(cancel_first);
    Pair pair;
    // The reader's wait now watches the socket for reads.
    ASSERT_EQ(WSAAsyncSelect(pair.server, window, kNote, FD_READ), 0);
    PumpUntil([] { return false; }, 100);
    if (cancel_first) {
      ASSERT_EQ(WSAAsyncSelect(pair.server, 0, 0, 0), 0);
      PumpUntil([] { return false; }, 100);
    }
    closesocket(pair.server);
    pair.server = INVALID_SOCKET;
    // The peer sees the close although the reader's wait had the socket.
    u_long on = 1;
    ioctlsocket(pair.client, FIONBIO, &on);
    char buf[4];
    EXPECT_TRUE(PumpUntil([&] { return recv(pair.client, buf, sizeof buf, 0) == 0; }, 5000));
  }

  WSACleanup();
}

int OpenDescriptors() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (readdir(d)) ++n;
  closedir(d);
  return n;
}

TEST(WinsockTasks, TasksAndSessionsEndingCloseEverySocket) {
  // The first round opens what the process keeps for all sessions.
  int before = 0;
  for (int round = 0; round < 4; ++round) {
    if (round == 1) before = OpenDescriptors();
    Session session;
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    CallerWindow caller;
    // Left open on purpose: the end of the session closes them.
    auto* pair = new Pair;
    ASSERT_EQ(WSAAsyncSelect(pair->client, caller.hwnd(), kNote, FD_READ | FD_WRITE | FD_CLOSE), 0);
    ASSERT_TRUE(caller.WaitFor(kNote, 5000));
    std::atomic<bool> ended{false};
    std::thread other([&] {
      win16::core::AttachTask(0);
      WSADATA d;
      WSAStartup(0x0101, &d);
      socket(AF_INET, SOCK_STREAM, 0);  // the task's end closes these
      socket(AF_INET, SOCK_DGRAM, 0);
      win16::core::DetachTask();
      ended = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return ended.load(); }));
    other.join();
    pair->listener = pair->client = pair->server = INVALID_SOCKET;
    delete pair;
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace

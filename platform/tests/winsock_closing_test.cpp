// Shutting down and closing: a receive side shut stays shut (no receives, no
// notices of reads or of a close), closing drops the notices of every
// registration the socket had, a blocking call that another task's close
// ends returns instead of waiting on, and a server's port is free again
// once it is closed, though its last connection is still winding down.
#include <gtest/gtest.h>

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
using winsock_test::Pair;

constexpr UINT kNote = WM_USER + 1;

struct Winsock {
  Winsock() {
    WSADATA data;
    EXPECT_EQ(WSAStartup(0x0101, &data), 0);
  }
  ~Winsock() { WSACleanup(); }
};

TEST(WinsockClosing, AClosedServersPortCanBeBoundAgainAtOnce) {
  Session session;
  Winsock winsock;
  sockaddr_in a = winsock_test::Loopback(0);
  {
    Pair pair;
    int len = sizeof a;
    ASSERT_EQ(getsockname(pair.listener, winsock_test::Sa(a), &len), 0);
    // The server's side closes first, so its end of the connection waits.
    closesocket(pair.server);
    pair.server = INVALID_SOCKET;
  }
  SOCKET again = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(bind(again, winsock_test::Sa(a), sizeof a), 0) << WSAGetLastError();
  EXPECT_EQ(listen(again, 1), 0);
  // A port another socket listens on is still refused.
  SOCKET second = socket(AF_INET, SOCK_STREAM, 0);
  bool refused = bind(second, winsock_test::Sa(a), sizeof a) != 0 || listen(second, 1) != 0;
  EXPECT_TRUE(refused);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  closesocket(second);
  closesocket(again);
}

TEST(WinsockClosing, ReceivesAfterShuttingTheReceiveSideFail) {
  for (int how : {0, 2}) {
    SCOPED_TRACE(how);
    Session session;
    Winsock winsock;
    Pair pair;
    ASSERT_EQ(send(pair.client, "data", 4, 0), 4);
    ASSERT_EQ(shutdown(pair.server, how), 0);
    char buf[8];
    EXPECT_EQ(recv(pair.server, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
    // Only the receive side: the other direction still works.
    if (how == 0) {
      EXPECT_EQ(send(pair.server, "back", 4, 0), 4);
    }
    // Nor is the shut side a close by the peer for a later selection.
    CallerWindow caller;
    ASSERT_EQ(WSAAsyncSelect(pair.server, caller.hwnd(), kNote, FD_READ | FD_CLOSE), 0);
    EXPECT_FALSE(caller.WaitFor(kNote, 300));
  }
}

TEST(WinsockClosing, ClosingDropsTheNoticesOfEarlierRegistrations) {
  Session session;
  Winsock winsock;
  CallerWindow first, second;
  Pair pair;
  ASSERT_EQ(WSAAsyncSelect(pair.client, first.hwnd(), kNote, FD_WRITE), 0);
  win16::core::TaskWait(nullptr, 0, 0);  // the FD_WRITE is posted to the first window
  ASSERT_EQ(WSAAsyncSelect(pair.client, second.hwnd(), kNote + 1, FD_WRITE), 0);
  win16::core::TaskWait(nullptr, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, first.hwnd(), kNote, kNote, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessage(&msg, second.hwnd(), kNote + 1, kNote + 1, PM_NOREMOVE));
  closesocket(pair.client);
  pair.client = INVALID_SOCKET;
  EXPECT_FALSE(PeekMessage(&msg, first.hwnd(), kNote, kNote, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(&msg, second.hwnd(), kNote + 1, kNote + 1, PM_NOREMOVE));
}

TEST(WinsockClosing, ClosingEndsAnotherTasksBlockingReceiveOrSelect) {
  for (bool use_select : {false, true}) {
    SCOPED_TRACE(use_select ? "select" : "recv");
    Session session;
    Winsock winsock;
    Pair pair;
    std::atomic<bool> waiting{false}, done{false};
    std::atomic<int> result{0}, error{0};
    SOCKET shared = pair.server;
    std::thread other([&] {
      win16::core::AttachTask(0);
      WSADATA data;
      WSAStartup(0x0101, &data);
      waiting = true;
      if (use_select) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(shared, &readable);
        result = select(0, &readable, nullptr, nullptr, nullptr);
      } else {
        char buf[8];
        result = recv(shared, buf, sizeof buf, 0);
      }
      error = WSAGetLastError();
      WSACleanup();
      win16::core::DetachTask();
      done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return waiting.load(); }));
    // Time for the call to start waiting (closed earlier, it fails the same way).
    PumpUntil([] { return false; }, 100);
    closesocket(pair.server);
    pair.server = INVALID_SOCKET;
    bool ended = PumpUntil([&] { return done.load(); }, 10000);
    if (!ended) send(pair.client, "x", 1, 0);  // frees a receive, so the test can end
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    other.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(error, WSAENOTSOCK);
  }
}

}  // namespace

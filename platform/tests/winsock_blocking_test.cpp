// Blocking calls: they wait while the blocking hook runs the task's
// messages, can be cancelled from a timer, refuse a second blocking call,
// and select() waits on the session clock. Closing and lingering.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "core/core.h"
#include "win16test/testing.h"
#include "win/winsock.h"
#include "winsock_support.h"

namespace {

using win16test::Session;

using winsock_test::Loopback;
using winsock_test::Sa;

struct Winsock {
  Winsock() {
    WSADATA data;
    EXPECT_EQ(WSAStartup(0x0101, &data), 0);
  }
  ~Winsock() { WSACleanup(); }
};

using winsock_test::Pair;

TEST(WinsockBlocking, RefusedConnectFailsAndTheSameSocketConnectsAgain) {
  Session session;
  Winsock winsock;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  int port = win16test::FreePort();
  sockaddr_in to = Loopback(port);
  ASSERT_EQ(connect(s, Sa(to), sizeof to), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);

  // A printer client tries the same socket again once the server is up.
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, Sa(to), sizeof to), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  EXPECT_EQ(connect(s, Sa(to), sizeof to), 0) << WSAGetLastError();
  closesocket(s);
  closesocket(listener);
}

std::atomic<int> g_in_progress_error{0};
std::atomic<bool> g_was_blocking{false};
SOCKET g_other = INVALID_SOCKET;

void CALLBACK CancelFromTimer(HWND, UINT, UINT, DWORD) {
  g_was_blocking = WSAIsBlocking() != FALSE;
  char c;
  if (recv(g_other, &c, 1, 0) == SOCKET_ERROR) g_in_progress_error = WSAGetLastError();
  WSACancelBlockingCall();
}

int g_hook_calls = 0;
BOOL CancellingHook() {
  ++g_hook_calls;
  WSACancelBlockingCall();
  return FALSE;
}

TEST(WinsockBlocking, TimerCancelsABlockingCallAndNestedCallsAreInProgress) {
  Session session;
  Winsock winsock;
  Pair pair;
  Pair other;
  ASSERT_NE(pair.server, INVALID_SOCKET);
  g_other = other.client;
  g_in_progress_error = 0;
  UINT timer = SetTimer(0, 0, 100, CancelFromTimer);
  ASSERT_NE(timer, 0u);
  char buf[16];
  EXPECT_EQ(recv(pair.client, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINTR);
  KillTimer(0, timer);
  EXPECT_TRUE(g_was_blocking);
  EXPECT_EQ(g_in_progress_error, WSAEINPROGRESS);
  EXPECT_FALSE(WSAIsBlocking());
  EXPECT_EQ(WSACancelBlockingCall(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

  // The socket still works after the cancelled call.
  ASSERT_EQ(send(pair.server, "ok", 2, 0), 2);
  ASSERT_EQ(recv(pair.client, buf, sizeof buf, 0), 2);

  // A hook of the program's own runs instead of the default one.
  g_hook_calls = 0;
  FARPROC previous = WSASetBlockingHook(reinterpret_cast<FARPROC>(CancellingHook));
  EXPECT_NE(previous, nullptr);
  EXPECT_EQ(recv(pair.client, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINTR);
  EXPECT_GE(g_hook_calls, 1);
  EXPECT_EQ(WSAUnhookBlockingHook(), 0);
}

// A program's hook that times its calls out: it cancels on its third call.
int g_patient_calls = 0;
BOOL PatientHook() {
  if (++g_patient_calls == 3) WSACancelBlockingCall();
  return FALSE;
}

TEST(WinsockBlocking, ProgramsHookRunsAgainWhileNothingHappens) {
  for (long speed : {1L, 100L}) {
    SCOPED_TRACE(speed);
    Session session({{"clock", "speed", std::to_string(speed)}});
    Winsock winsock;
    Pair pair;
    g_patient_calls = 0;
    WSASetBlockingHook(reinterpret_cast<FARPROC>(PatientHook));
    auto start = std::chrono::steady_clock::now();
    char buf[4];
    EXPECT_EQ(recv(pair.client, buf, sizeof buf, 0), SOCKET_ERROR);  // nothing ever comes
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    EXPECT_EQ(g_patient_calls, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    WSAUnhookBlockingHook();
  }
}

TEST(WinsockBlocking, SelectTimesOutOnTheSessionClock) {
  // At speed 100 a 30-second time-out passes in about 0.3 s.
  Session session({{"clock", "speed", "100"}});
  Winsock winsock;
  Pair pair;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(pair.client, &readable);
  timeval limit{30, 0};
  DWORD session_start = GetTickCount();
  auto real_start = std::chrono::steady_clock::now();
  EXPECT_EQ(select(0, &readable, nullptr, nullptr, &limit), 0);
  auto real_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - real_start);
  EXPECT_EQ(readable.fd_count, 0);
  EXPECT_GE(GetTickCount() - session_start, 30000u);
  EXPECT_LT(real_ms.count(), 10000);

  // Data arriving ends the wait early and marks the socket.
  ASSERT_EQ(send(pair.server, "x", 1, 0), 1);
  FD_SET(pair.client, &readable);
  EXPECT_EQ(select(0, &readable, nullptr, nullptr, &limit), 1);
  EXPECT_TRUE(FD_ISSET(pair.client, &readable));
}

TEST(WinsockBlocking, GracefulCloseDeliversDataAndZeroLingerResets) {
  Session session;
  Winsock winsock;
  struct Case {
    bool reset;
    int second_recv;  // what the peer's receive after the data gives
    int error;
  };
  for (Case c : {Case{false, 0, 0}, Case{true, SOCKET_ERROR, WSAECONNRESET}}) {
    Pair pair;
    ASSERT_NE(pair.server, INVALID_SOCKET);
    if (c.reset) {
      linger l{1, 0};
      ASSERT_EQ(setsockopt(pair.server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
    } else {
      ASSERT_EQ(send(pair.server, "data", 4, 0), 4);
    }
    closesocket(pair.server);
    pair.server = INVALID_SOCKET;
    char buf[16];
    if (!c.reset) {
      ASSERT_EQ(recv(pair.client, buf, sizeof buf, 0), 4);
    }
    EXPECT_EQ(recv(pair.client, buf, sizeof buf, 0), c.second_recv) << c.reset;
    if (c.error) {
      EXPECT_EQ(WSAGetLastError(), c.error);
    }
    // Sending to a closed peer fails with an error, never with SIGPIPE.
    int result = 0;
    for (int i = 0; i < 4 && result != SOCKET_ERROR; ++i) result = send(pair.client, buf, 4, 0);
    EXPECT_EQ(result, SOCKET_ERROR);
  }
}

}  // namespace

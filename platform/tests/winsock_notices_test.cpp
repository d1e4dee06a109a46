// WSAAsyncSelect notices between tasks and their re-enabling rules, and the
// asynchronous host lookups.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "core/core.h"
#include "win16test/testing.h"
#include "win/winsock.h"
#include "winsock_support.h"

namespace {

using win16test::CallerWindow;
using win16test::PumpUntil;
using win16test::Session;

// Separate message numbers let one window tell socket notices, lookup results and the stop request
// apart.
constexpr UINT kNote = WM_USER + 1;
constexpr UINT kLookup = WM_USER + 2;
constexpr UINT kStop = WM_USER + 3;

using winsock_test::Loopback;
using winsock_test::Sa;

// The notices of one socket that the caller window received, as events.
std::vector<int> Events(CallerWindow& w, SOCKET s) {
  // Kept in order of arrival, with repeats, because the tests compare the whole sequence as well
  // as its length.
  std::vector<int> out;
  for (const auto& r : w.Of(kNote))
    if (r.wParam == s) out.push_back(WSAGETSELECTEVENT(r.lParam));
  return out;
}

// Runs the task's messages until the window has received this event for this socket, and gives
// nothing if the limit passes first. A notice received before the call counts too, since the
// window keeps what it got; with several matches the latest is returned.
std::optional<win16test::Received> Notice(CallerWindow& w, SOCKET s, int event, int limit_ms = 10000) {
  std::optional<win16test::Received> found;
  PumpUntil(
      [&] {
        for (const auto& r : w.Of(kNote))
          if (r.wParam == s && WSAGETSELECTEVENT(r.lParam) == event) found = r;
        return found.has_value();
      },
      limit_ms);
  return found;
}

using winsock_test::Pair;

// The second task: an upper-casing echo server driven by its own notices.
thread_local SOCKET t_listener = INVALID_SOCKET;
// Counted on the server's thread and read on the test's, hence atomic.
std::atomic<int> g_server_closes{0};

// Runs on the server's thread. Each notice carries its socket in wParam, so one procedure serves
// the listener and its connections without keeping a list of them.
LRESULT EchoServerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // PostQuitMessage ends only the calling task's message loop, so the test posts this message to
  // have the server call it on its own thread.
  if (msg == kStop) {
    PostQuitMessage(0);
    return 0;
  }
  if (msg != kNote) return DefWindowProc(hwnd, msg, wParam, lParam);
  SOCKET s = wParam;
  switch (WSAGETSELECTEVENT(lParam)) {
    case FD_ACCEPT:
      // The new socket's number need not be kept: its own notices will bring it.
      accept(t_listener, nullptr, nullptr);  // inherits FD_READ | FD_CLOSE to this window
      break;
    case FD_READ: {
      char buf[256];
      // With nothing to read this gives SOCKET_ERROR, which is negative, so both the loop and the
      // send are skipped. Data beyond 256 bytes brings another FD_READ.
      int n = recv(s, buf, sizeof buf, 0);
      // toupper is undefined for negative values other than EOF, so a char must pass through
      // unsigned char first.
      for (int i = 0; i < n; ++i) buf[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(buf[i])));
      if (n > 0) send(s, buf, n, 0);
      break;
    }
    case FD_CLOSE:
      // Closed before it is counted, so a test that sees the count knows that the socket is gone.
      closesocket(s);
      ++g_server_closes;
      break;
  }
  return 0;
}

// The server runs as a second task on its own thread, with its own start, window and message loop.
// The test's task connects to it, and both sides use WSAAsyncSelect.
TEST(WinsockNotices, TwoTasksExchangeDataThroughNotices) {
  Session session;
  WNDCLASS wc{};
  wc.lpfnWndProc = EchoServerProc;
  wc.lpszClassName = "EchoServer";
  ASSERT_NE(RegisterClass(&wc), 0);
  std::atomic<int> port{0};
  std::atomic<HWND> server_window{0};
  std::atomic<bool> ended{false};
  g_server_closes = 0;
  std::thread server([&] {
    win16::core::AttachTask(0);
    WSADATA data;
    WSAStartup(0x0101, &data);
    HWND hwnd = CreateWindow("EchoServer", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    t_listener = socket(AF_INET, SOCK_STREAM, 0);
    // FD_READ and FD_CLOSE mean nothing to the listener itself; they are there for accepted
    // sockets to inherit.
    WSAAsyncSelect(t_listener, hwnd, kNote, FD_ACCEPT | FD_READ | FD_CLOSE);
    sockaddr_in a = Loopback(0);
    bind(t_listener, Sa(a), sizeof a);
    listen(t_listener, 3);
    int len = sizeof a;
    getsockname(t_listener, Sa(a), &len);
    // Stored before the port: the test waits for the port alone and may then rely on the window
    // handle being set as well.
    server_window = hwnd;
    port = ntohs(a.sin_port);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    // The listener is left open: the task's end closes it.
    win16::core::DetachTask();
    ended = true;
  });
  // A port other than 0 shows that the server has got past its listen call, so the connect below
  // cannot come too early.
  ASSERT_TRUE(PumpUntil([&] { return port != 0; }));

  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(WSAAsyncSelect(s, caller.hwnd(), kNote, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE), 0);
  sockaddr_in to = Loopback(port);
  // WSAAsyncSelect has made the socket non-blocking, so the connect cannot finish here; its
  // outcome arrives as FD_CONNECT.
  ASSERT_EQ(connect(s, Sa(to), sizeof to), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);  // never WSAEINPROGRESS
  auto connected = Notice(caller, s, FD_CONNECT);
  ASSERT_TRUE(connected);
  EXPECT_EQ(WSAGETSELECTERROR(connected->lParam), 0);
  ASSERT_TRUE(Notice(caller, s, FD_WRITE));

  std::string echoed;
  for (const char* line : {"hello", " world"}) {
    ASSERT_EQ(send(s, line, static_cast<int>(std::strlen(line)), 0), static_cast<int>(std::strlen(line)));
    // The length the whole echo must reach: 5 after "hello", then 5 + 6 = 11.
    size_t want = echoed.size() + std::strlen(line);
    ASSERT_TRUE(PumpUntil([&] {
      char buf[64];
      // Polls while messages run. A receive that finds nothing adds nothing, and an echo that
      // comes in pieces is put together.
      int n = recv(s, buf, sizeof buf, 0);
      if (n > 0) echoed.append(buf, n);
      return echoed.size() >= want;
    }));
  }
  EXPECT_EQ(echoed, "HELLO WORLD");
  // One FD_WRITE: no send would block, so none was re-enabled.
  int writes = 0;
  for (int e : Events(caller, s)) writes += e == FD_WRITE;
  EXPECT_EQ(writes, 1);

  closesocket(s);
  ASSERT_TRUE(PumpUntil([] { return g_server_closes == 1; }));
  PostMessage(server_window, kStop, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return ended.load(); }));
  server.join();
  // The server's task ended without closing its listener, so a refusal here shows that the port
  // was released with the task.
  SOCKET late = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(connect(late, Sa(to), sizeof to), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  closesocket(late);
  WSACleanup();
}

TEST(WinsockNotices, SendThatWouldBlockReenablesWrite) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  Pair pair;
  ASSERT_NE(pair.server, INVALID_SOCKET);
  ASSERT_EQ(WSAAsyncSelect(pair.client, caller.hwnd(), kNote, FD_WRITE), 0);
  ASSERT_TRUE(Notice(caller, pair.client, FD_WRITE));
  // Only the amount of data matters, so the same buffer serves for sending and for receiving.
  static char chunk[4096];
  long queued = 0;
  // Nobody reads yet, so the send buffer and the peer's receive buffer fill until a send would
  // block. The limit, 64 << 20 or 64 MiB, turns a socket that never fills into a failure instead
  // of an endless loop.
  for (;;) {
    int n = send(pair.client, chunk, sizeof chunk, 0);
    if (n == SOCKET_ERROR) break;
    queued += n;
    ASSERT_LT(queued, 64L << 20) << "the send buffer never filled";
  }
  ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  // The peer reads everything: the socket is writable again, and says so once.
  long drained = 0;
  // The server's socket is still blocking, so the loop has to stop at exactly the number of bytes
  // queued; one more receive would wait for data that never comes.
  while (drained < queued) {
    int n = recv(pair.server, chunk, sizeof chunk, 0);
    ASSERT_GT(n, 0);
    drained += n;
  }
  ASSERT_TRUE(PumpUntil([&] { return Events(caller, pair.client).size() == 2; }));
  // Gives a surplus third notice time to arrive before the exact list is compared.
  win16test::PumpFor(100);
  EXPECT_EQ(Events(caller, pair.client), (std::vector<int>{FD_WRITE, FD_WRITE}));
  WSACleanup();
}

TEST(WinsockNotices, RefusedConnectComesAsFailedConnectNeverAsWritable) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(WSAAsyncSelect(s, caller.hwnd(), kNote, FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE), 0);
  sockaddr_in to = Loopback(win16test::FreePort());
  ASSERT_EQ(connect(s, Sa(to), sizeof to), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  auto failed = Notice(caller, s, FD_CONNECT);
  ASSERT_TRUE(failed);
  EXPECT_EQ(WSAGETSELECTERROR(failed->lParam), WSAECONNREFUSED);
  // Waits on after the failure, so that an FD_WRITE, FD_READ or FD_CLOSE wrongly following it
  // would be seen.
  win16test::PumpFor(200);
  EXPECT_EQ(Events(caller, s), std::vector<int>{FD_CONNECT});
  closesocket(s);
  WSACleanup();
}

TEST(WinsockNotices, PeerClosingWithDataUnreadGivesReadsThenOneClose) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  Pair pair;
  ASSERT_NE(pair.server, INVALID_SOCKET);
  ASSERT_EQ(send(pair.server, "abc", 3, 0), 3);
  closesocket(pair.server);
  pair.server = INVALID_SOCKET;
  // Selected only after the data was sent and the peer had closed: what is already pending must be
  // reported as well, the data first.
  ASSERT_EQ(WSAAsyncSelect(pair.client, caller.hwnd(), kNote, FD_READ | FD_CLOSE), 0);

  ASSERT_TRUE(Notice(caller, pair.client, FD_READ));
  char buf[8] = {};
  // Takes one byte of three, leaving two for the next FD_READ.
  ASSERT_EQ(recv(pair.client, buf, 1, 0), 1);
  // Data left after a receive brings another FD_READ, still before FD_CLOSE.
  ASSERT_TRUE(PumpUntil([&] { return Events(caller, pair.client).size() >= 2; }));
  EXPECT_EQ(Events(caller, pair.client), (std::vector<int>{FD_READ, FD_READ}));
  ASSERT_EQ(recv(pair.client, buf + 1, sizeof buf - 1, 0), 2);
  EXPECT_STREQ(buf, "abc");
  ASSERT_TRUE(Notice(caller, pair.client, FD_CLOSE));
  // A receive of 0 marks the graceful end. It must not bring a second FD_CLOSE, which the wait
  // below gives time to appear.
  EXPECT_EQ(recv(pair.client, buf, sizeof buf, 0), 0);
  win16test::PumpFor(200);
  EXPECT_EQ(Events(caller, pair.client), (std::vector<int>{FD_READ, FD_READ, FD_CLOSE}));
  WSACleanup();
}

TEST(WinsockNotices, PeerResettingAfterDataGivesTheDataThenTheReset) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  Pair pair;
  ASSERT_NE(pair.server, INVALID_SOCKET);
  ASSERT_EQ(WSAAsyncSelect(pair.client, caller.hwnd(), kNote, FD_READ | FD_CLOSE), 0);
  ASSERT_EQ(send(pair.server, "abc", 3, 0), 3);
  // Waits until the data has arrived, so that the reset surely comes after it.
  ASSERT_TRUE(Notice(caller, pair.client, FD_READ));
  // Lingering on with a time of zero makes the close below reset the connection instead of ending
  // it gracefully.
  linger l{1, 0};
  ASSERT_EQ(setsockopt(pair.server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
  closesocket(pair.server);
  pair.server = INVALID_SOCKET;

  char buf[8];
  ASSERT_EQ(recv(pair.client, buf, sizeof buf, 0), 3);
  auto closed = Notice(caller, pair.client, FD_CLOSE);
  ASSERT_TRUE(closed);
  EXPECT_EQ(WSAGETSELECTERROR(closed->lParam), WSAECONNRESET);
  // The reset is no graceful end: the receive reports it too.
  EXPECT_EQ(recv(pair.client, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  WSACleanup();
}

TEST(WinsockNotices, ClosingDropsQueuedNoticesAndAcceptedSocketsInherit) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  Pair pair;
  ASSERT_EQ(WSAAsyncSelect(pair.client, caller.hwnd(), kNote, FD_WRITE), 0);
  // The notice is posted by the next wait; closing the socket takes it back.
  win16::core::TaskWait(nullptr, 0, 0);
  MSG msg;
  // PM_NOREMOVE leaves the notice in the queue, so its absence after the close is the close's
  // doing and not this call's.
  ASSERT_TRUE(PeekMessage(&msg, caller.hwnd(), kNote, kNote, PM_NOREMOVE));
  closesocket(pair.client);
  pair.client = INVALID_SOCKET;
  EXPECT_FALSE(PeekMessage(&msg, caller.hwnd(), kNote, kNote, PM_NOREMOVE));

  // A listener's selection and non-blocking mode pass to what it accepts.
  ASSERT_EQ(WSAAsyncSelect(pair.listener, caller.hwnd(), kNote, FD_ACCEPT | FD_READ | FD_WRITE), 0);
  sockaddr_in a{};
  int len = sizeof a;
  getsockname(pair.listener, Sa(a), &len);
  SOCKET second = socket(AF_INET, SOCK_STREAM, 0);
  // Succeeds before any accept, because a listening socket completes connections into its backlog.
  ASSERT_EQ(connect(second, Sa(a), sizeof a), 0);
  ASSERT_TRUE(Notice(caller, pair.listener, FD_ACCEPT));
  SOCKET accepted = accept(pair.listener, nullptr, nullptr);
  ASSERT_NE(accepted, INVALID_SOCKET);
  // No WSAAsyncSelect was called for this socket, so the notice can only come from the listener's
  // selection.
  ASSERT_TRUE(Notice(caller, accepted, FD_WRITE));
  char buf[4];
  EXPECT_EQ(recv(accepted, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  ASSERT_EQ(send(second, "x", 1, 0), 1);
  ASSERT_TRUE(Notice(caller, accepted, FD_READ));
  u_long blocking = 0;
  EXPECT_EQ(ioctlsocket(accepted, FIONBIO, &blocking), SOCKET_ERROR);  // selected sockets stay non-blocking
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  closesocket(accepted);
  closesocket(second);
  WSACleanup();
}

TEST(WinsockLookups, AsyncHostLookupPostsLaterCancelsAndReportsShortBuffers) {
  Session session({{"resolver", "printhost", "127.0.0.9"}});
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  CallerWindow caller;
  // Aligned because the entry is read in place further down, through a hostent pointer into this
  // buffer.
  alignas(8) char buf[MAXGETHOSTSTRUCT];

  HANDLE h = WSAAsyncGetHostByName(caller.hwnd(), kLookup, "PRINTHOST", buf, sizeof buf);
  ASSERT_NE(h, 0);
  auto done = caller.WaitFor(kLookup);
  ASSERT_TRUE(done);
  // The message's wParam is the handle the call returned, which is how a caller tells several
  // lookups apart.
  EXPECT_EQ(done->wParam, h);
  EXPECT_EQ(WSAGETASYNCERROR(done->lParam), 0);
  // The strings, pointer lists and addresses are stored in the buffer too, so more than the bare
  // structure is used.
  EXPECT_GT(WSAGETASYNCBUFLEN(done->lParam), sizeof(hostent));
  const hostent* entry = reinterpret_cast<const hostent*>(buf);
  EXPECT_STREQ(entry->h_name, "printhost");
  uint32_t address;
  std::memcpy(&address, entry->h_addr_list[0], 4);
  EXPECT_EQ(ntohl(address), 0x7F000009u);
  EXPECT_EQ(entry->h_addr_list[1], nullptr);
  // A finished lookup gives WSAEALREADY when cancelled, while one cancelled before, further down,
  // is no longer known and gives WSAEINVAL.
  EXPECT_EQ(WSACancelAsyncRequest(h), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEALREADY);

  // Cancelled before its result is posted: nothing comes.
  caller.Clear();
  HANDLE cancelled = WSAAsyncGetHostByName(caller.hwnd(), kLookup, "printhost", buf, sizeof buf);
  ASSERT_NE(cancelled, 0);
  EXPECT_EQ(WSACancelAsyncRequest(cancelled), 0);
  EXPECT_FALSE(caller.WaitFor(kLookup, 200));
  EXPECT_EQ(WSACancelAsyncRequest(cancelled), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

  // Too small a buffer: WSAENOBUFS with the size needed; that size works.
  HANDLE small = WSAAsyncGetHostByName(caller.hwnd(), kLookup, "printhost", buf, 8);
  auto short_reply = caller.WaitFor(kLookup);
  ASSERT_TRUE(short_reply);
  EXPECT_EQ(short_reply->wParam, small);
  EXPECT_EQ(WSAGETASYNCERROR(short_reply->lParam), WSAENOBUFS);
  // With WSAENOBUFS this field holds the size required rather than the size used.
  int needed = WSAGETASYNCBUFLEN(short_reply->lParam);
  EXPECT_GT(needed, 8);
  caller.Clear();
  WSAAsyncGetHostByName(caller.hwnd(), kLookup, "printhost", buf, needed);
  auto retried = caller.WaitFor(kLookup);
  ASSERT_TRUE(retried);
  EXPECT_EQ(WSAGETASYNCERROR(retried->lParam), 0);

  caller.Clear();
  // The call itself starts normally; the failure to find the host is reported only in the message.
  WSAAsyncGetHostByName(caller.hwnd(), kLookup, "no-such-host.invalid", buf, sizeof buf);
  auto missing = caller.WaitFor(kLookup);
  ASSERT_TRUE(missing);
  EXPECT_EQ(WSAGETASYNCERROR(missing->lParam), WSAHOST_NOT_FOUND);
  WSACleanup();
}

}  // namespace

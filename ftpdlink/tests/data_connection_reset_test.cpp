// What the data side relies on when a client resets a data connection at
// once: the server's connect, still unsettled when the reset came, counts as
// made (writable, not failed), and the bytes sent before the reset are
// received before the reset itself, even after SO_ERROR was asked. So a cut
// upload ends with its socket error, never with "can't open" or a clean end.
#include <gtest/gtest.h>

#include <string>

#include "win/windows.h"
#include "win/winsock.h"
#include "win16test/testing.h"

namespace {

sockaddr* Sa(sockaddr_in& a) { return reinterpret_cast<sockaddr*>(&a); }

TEST(FtpdDataConnection, AClientResettingBeforeTheServerLooksGivesTheDataThenTheReset) {
  win16test::Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, Sa(at), sizeof at), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  int length = sizeof at;
  ASSERT_EQ(getsockname(listener, Sa(at), &length), 0);

  // The server's side, as the data connection opens it: non-blocking.
  SOCKET server = socket(AF_INET, SOCK_STREAM, 0);
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(server, FIONBIO, &on), 0);
  ASSERT_EQ(connect(server, Sa(at), sizeof at), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  // The client accepts, sends, and resets, before the server looks.
  SOCKET client = accept(listener, nullptr, nullptr);
  ASSERT_NE(client, INVALID_SOCKET);
  const std::string sent(5000, 'x');
  ASSERT_EQ(send(client, sent.data(), int(sent.size()), 0), int(sent.size()));
  linger reset{1, 0};
  ASSERT_EQ(setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset), sizeof reset), 0);
  closesocket(client);

  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(server, &writable);
  FD_SET(server, &failed);
  timeval limit{10, 0};
  ASSERT_EQ(select(0, nullptr, &writable, &failed, &limit), 1);
  EXPECT_TRUE(FD_ISSET(server, &writable));
  EXPECT_FALSE(FD_ISSET(server, &failed));
  int error = 0;
  length = sizeof error;
  ASSERT_EQ(getsockopt(server, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length), 0);

  std::string received;
  char buffer[2048];
  int n = 0;
  while ((n = recv(server, buffer, sizeof buffer, 0)) > 0) received.append(buffer, size_t(n));
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
  EXPECT_EQ(n, SOCKET_ERROR);  // no graceful end
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  closesocket(server);
  closesocket(listener);
  WSACleanup();
}

}  // namespace

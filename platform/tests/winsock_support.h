// Small helpers shared by the Windows Sockets tests: loopback addresses and
// a connected pair of sockets through a listener.
#pragma once

#include "win/winsock.h"

namespace winsock_test {

inline sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

inline sockaddr* Sa(sockaddr_in& a) { return reinterpret_cast<sockaddr*>(&a); }

// A listener on a free loopback port, and a connected pair through it.
struct Pair {
  SOCKET listener = INVALID_SOCKET, client = INVALID_SOCKET, server = INVALID_SOCKET;
  Pair() {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    bind(listener, Sa(a), sizeof a);
    listen(listener, 1);
    int len = sizeof a;
    getsockname(listener, Sa(a), &len);
    client = socket(AF_INET, SOCK_STREAM, 0);
    connect(client, Sa(a), sizeof a);
    server = accept(listener, nullptr, nullptr);
  }
  ~Pair() {
    for (SOCKET s : {listener, client, server})
      if (s != INVALID_SOCKET) closesocket(s);
  }
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;
};

}  // namespace winsock_test

// Windows Sockets start-up, names and addresses, options, the port map and
// select() on a failed connect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win16test/testing.h"
#include "win/winsock.h"
#include "winsock_support.h"

namespace {

using win16test::Session;

using winsock_test::Loopback;
using winsock_test::Sa;

// Gives the port in host order: the peer's if peer is true, the socket's own otherwise. A failed
// query gives -1, which no real port equals, so a comparison with a known port then fails instead
// of passing on the zeroed address.
int PortOf(SOCKET s, bool peer) {
  sockaddr_in a{};
  int len = sizeof a;
  int r = peer ? getpeername(s, Sa(a), &len) : getsockname(s, Sa(a), &len);
  return r == 0 ? ntohs(a.sin_port) : -1;
}

// Starts are counted. Of the three requests below two succeed, so it takes two clean-ups to stop
// Windows Sockets, and a third has nothing left to undo and fails.
TEST(WinsockStartup, GrantsOneOneCountsStartsAndReportsTheDescription) {
  Session session({{"winsock", "description", "BRACKMOORE TCP/IP for tests"}});
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

  // The version's low byte is the major number and its high byte the minor one: 0x0001 asks for
  // 1.0 and is refused, 0x0202 asks for 2.2 and is granted, with 1.1 as the version reported.
  struct Case {
    WORD requested;
    int result;
  };
  for (Case c : {Case{0x0001, WSAVERNOTSUPPORTED}, Case{0x0101, 0}, Case{0x0202, 0}}) {
    WSADATA data;
    // The fill shows that the call writes the fields itself. The version and description are
    // checked for the refused request too, so WSADATA has to be filled in even when the start
    // fails.
    std::memset(&data, 0x55, sizeof data);
    EXPECT_EQ(WSAStartup(c.requested, &data), c.result) << std::hex << c.requested;
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_STREQ(data.szDescription, "BRACKMOORE TCP/IP for tests");
  }
  // Two starts succeeded: the first clean-up leaves Windows Sockets running.
  EXPECT_EQ(WSACleanup(), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
}

// The first test's description comes from its session settings. Without that setting there must
// still be a text, and none of the configured one may be left over.
TEST(WinsockStartup, DefaultDescriptionIsTheLayersOwn) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  std::string text = data.szDescription;
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("BRACKMOORE"), std::string::npos);
  WSACleanup();
}

TEST(WinsockNames, DottedAddressesServicesAndResolverEntries) {
  // These entries make the lookups independent of the machine's own name service: one host with a
  // single address, one with two in a comma-separated list.
  Session session({{"resolver", "printhost", "127.0.0.9"}, {"resolver", "twohomes", "127.0.0.5, 127.0.0.6"}});
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);

  struct Dotted {
    const char* text;
    unsigned long address;  // host order
  };
  for (Dotted d : {Dotted{"127.0.0.1", 0x7F000001}, Dotted{"10.1.2.3", 0x0A010203}, Dotted{"0x7f.1", 0x7F000001},
                   Dotted{"192.168.010.1", 0xC0A80801}, Dotted{"1.2.3.256", INADDR_NONE},
                   Dotted{"printhost", INADDR_NONE}, Dotted{"1.2.3.4 ", INADDR_NONE}, Dotted{"", INADDR_NONE}}) {
    unsigned long got = inet_addr(d.text);
    // Only a real address is swapped to host order; the failure value is compared as it is.
    EXPECT_EQ(got == INADDR_NONE ? INADDR_NONE : ntohl(got), d.address) << d.text;
  }
  in_addr a;
  a.s_addr = htonl(0xC0A80102);
  EXPECT_STREQ(inet_ntoa(a), "192.168.1.2");

  // The entry is configured as "printhost", so this also shows that names match without regard to
  // case. A hostent belongs to Windows Sockets and a later call may overwrite it, so each result
  // is checked before the next lookup.
  hostent* h = gethostbyname("PrintHost");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->h_length, 4);
  EXPECT_EQ(h->h_addrtype, AF_INET);
  uint32_t first;
  // The list holds char pointers to addresses in network order. Copying the four bytes avoids
  // assuming that they are aligned for an integer.
  std::memcpy(&first, h->h_addr_list[0], 4);
  EXPECT_EQ(ntohl(first), 0x7F000009u);
  EXPECT_EQ(h->h_addr_list[1], nullptr);

  h = gethostbyname("twohomes");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->h_addr_list[1], nullptr);
  // A null pointer ends the list, here after exactly two addresses.
  EXPECT_EQ(h->h_addr_list[2], nullptr);

  // A dotted address is accepted as a name and comes back as the entry's name.
  h = gethostbyname("10.1.2.3");
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->h_name, "10.1.2.3");

  EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);

  // The reverse lookup takes the raw address bytes in network order and finds the configured
  // entry.
  uint32_t printhost = htonl(0x7F000009);
  h = gethostbyaddr(reinterpret_cast<const char*>(&printhost), 4, AF_INET);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->h_name, "printhost");
  EXPECT_NE(gethostbyname("localhost"), nullptr);

  char name[256];
  ASSERT_EQ(gethostname(name, sizeof name), 0);
  EXPECT_NE(gethostbyname(name), nullptr);  // this machine's own name always resolves
  // One byte can hold only the terminator, so the name does not fit and the call fails.
  EXPECT_EQ(gethostname(name, 1), SOCKET_ERROR);

  servent* ftp = getservbyname("ftp", "tcp");
  ASSERT_NE(ftp, nullptr);
  EXPECT_EQ(ntohs(ftp->s_port), 21);
  // A null protocol accepts a service under any protocol; the entry then tells which one was
  // found.
  servent* printer = getservbyname("printer", nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(ntohs(printer->s_port), 515);
  EXPECT_STREQ(printer->s_proto, "tcp");
  EXPECT_EQ(getservbyname("no-such-service", "tcp"), nullptr);
  protoent* tcp = getprotobyname("tcp");
  ASSERT_NE(tcp, nullptr);
  EXPECT_EQ(tcp->p_proto, IPPROTO_TCP);
  WSACleanup();
}

TEST(WinsockOptions, KnownOptionsLingerAndUnknownOnes) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  SOCKET u = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_NE(u, INVALID_SOCKET);

  int value = 0, len = sizeof value;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&value), &len), 0);
  EXPECT_EQ(value, SOCK_STREAM);
  // Not lingering, a graceful close in the background, is the default.
  len = sizeof value;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<char*>(&value), &len), 0);
  EXPECT_EQ(value, 1);
  // SO_LINGER and SO_DONTLINGER are two views of one setting: switching lingering on turns the
  // other option's value from 1 to 0, and setting SO_DONTLINGER below switches lingering off
  // again.
  linger l{1, 0};
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
  len = sizeof value;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<char*>(&value), &len), 0);
  EXPECT_EQ(value, 0);
  BOOL on = TRUE;
  ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&on), sizeof on), 0);
  // Starts with values that are neither on nor off, so the 0 expected below must come from the
  // call.
  linger got{9, 9};
  len = sizeof got;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&got), &len), 0);
  EXPECT_EQ(got.l_onoff, 0);

  for (int option : {SO_REUSEADDR, SO_KEEPALIVE, SO_OOBINLINE}) {
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&on), sizeof on), 0) << option;
    len = sizeof value;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, option, reinterpret_cast<char*>(&value), &len), 0) << option;
    EXPECT_EQ(value, 1) << option;
  }
  EXPECT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on), 0);
  // Broadcasting exists only for datagrams: the stream socket refuses the option and the datagram
  // socket takes it.
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  EXPECT_EQ(setsockopt(u, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x7777, reinterpret_cast<const char*>(&on), sizeof on), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);

  // The command numbers are Windows Sockets' own, also when kept in a LONG.
  EXPECT_EQ(static_cast<uint32_t>(FIONBIO), 0x8004667Eu);
  EXPECT_EQ(static_cast<uint32_t>(FIONREAD), 0x4004667Fu);
  u_long arg = 1;
  // FIONBIO has its top bit set, so it turns negative in a 32-bit LONG; the command must still be
  // recognised.
  EXPECT_EQ(ioctlsocket(s, static_cast<LONG>(FIONBIO), &arg), 0);
  EXPECT_EQ(ioctlsocket(s, 0x1234, &arg), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_EQ(closesocket(s), 0);
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  // A closed socket's number is not handed out again at once.
  SOCKET next = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(next, s);
  closesocket(next);
  closesocket(u);
  WSACleanup();
}

// The map sends the program's port 21 to a free real port, for binding and connecting alike, and
// translates it back when an address is reported. The test needs no right to bind port 21 itself.
TEST(WinsockPortMap, ProgramsKeepTheirPortsAndPeersShowRealOnes) {
  int real = win16test::FreePort();
  Session session({{"winsock", "portmap", "21:" + std::to_string(real) + ",515:1"}});
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(21);
  ASSERT_EQ(bind(listener, Sa(any), sizeof any), 0) << WSAGetLastError();
  ASSERT_EQ(listen(listener, 3), 0);
  EXPECT_EQ(PortOf(listener, false), 21);

  SOCKET client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to = Loopback(21);
  ASSERT_EQ(connect(client, Sa(to), sizeof to), 0) << WSAGetLastError();
  EXPECT_EQ(PortOf(client, true), 21);
  sockaddr_in from{};
  int len = sizeof from;
  SOCKET accepted = accept(listener, Sa(from), &len);
  ASSERT_NE(accepted, INVALID_SOCKET);
  // The client's own port was chosen by the system and is not in the map, so the server sees it
  // unchanged.
  EXPECT_EQ(ntohs(from.sin_port), PortOf(client, false));
  EXPECT_EQ(PortOf(accepted, true), PortOf(client, false));
  EXPECT_EQ(PortOf(accepted, false), 21);

  // The data really flows through the moved port.
  ASSERT_EQ(send(client, "ping", 4, 0), 4);
  // The zero fill leaves a terminator after the four bytes received.
  char buf[8] = {};
  ASSERT_EQ(recv(accepted, buf, sizeof buf, 0), 4);
  EXPECT_STREQ(buf, "ping");
  for (SOCKET s : {accepted, client, listener}) closesocket(s);
  WSACleanup();
}

TEST(WinsockSelect, FailedConnectIsAnExceptionNotWritable) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  // Non-blocking mode must be set before the connect, so that the refusal shows up in select()
  // rather than as the connect's own result.
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  sockaddr_in to = Loopback(win16test::FreePort());
  ASSERT_EQ(connect(s, Sa(to), sizeof to), SOCKET_ERROR);
  ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s, &writable);
  FD_SET(s, &failed);
  timeval limit{10, 0};
  // select() counts the sockets left in the sets. The result 1 means that the socket stayed in
  // just one of the two.
  ASSERT_EQ(select(0, nullptr, &writable, &failed, &limit), 1);
  EXPECT_FALSE(FD_ISSET(s, &writable));
  EXPECT_TRUE(FD_ISSET(s, &failed));
  int error = 0, len = sizeof error;
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len), 0);
  EXPECT_EQ(error, WSAECONNREFUSED);

  // Polling for writability alone, as a connect loop does, never succeeds.
  FD_ZERO(&writable);
  FD_SET(s, &writable);
  timeval zero{0, 0};
  // The zero time-out makes this a poll. The error was already fetched through SO_ERROR above, and
  // the socket must still not turn writable afterwards.
  EXPECT_EQ(select(0, nullptr, &writable, nullptr, &zero), 0);
  closesocket(s);
  WSACleanup();
}

TEST(WinsockDatagrams, BroadcastsStayOnLoopbackAndNeedSoBroadcast) {
  Session session;
  WSADATA data;
  ASSERT_EQ(WSAStartup(0x0101, &data), 0);
  SOCKET receiver = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  // Port 0 lets the system choose a port, which getsockname then reports for the broadcast's
  // destination.
  ASSERT_EQ(bind(receiver, Sa(any), sizeof any), 0);
  int len = sizeof any;
  ASSERT_EQ(getsockname(receiver, Sa(any), &len), 0);
  int port = ntohs(any.sin_port);

  SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in everyone{};
  everyone.sin_family = AF_INET;
  everyone.sin_port = htons(static_cast<u_short>(port));
  everyone.sin_addr.s_addr = INADDR_BROADCAST;
  EXPECT_EQ(sendto(sender, "hi", 2, 0, Sa(everyone), sizeof everyone), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEACCES);
  BOOL on = TRUE;
  ASSERT_EQ(setsockopt(sender, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on), 0);
  ASSERT_EQ(sendto(sender, "hi", 2, 0, Sa(everyone), sizeof everyone), 2) << WSAGetLastError();

  char buf[8] = {};
  sockaddr_in from{};
  int fromlen = sizeof from;
  ASSERT_EQ(recvfrom(receiver, buf, sizeof buf, 0, Sa(from), &fromlen), 2);
  EXPECT_STREQ(buf, "hi");
  // A first byte of 127 in the sender's address shows that the datagram travelled over loopback,
  // though it was sent to the broadcast address.
  EXPECT_EQ(ntohl(from.sin_addr.s_addr) >> 24, 127u);
  EXPECT_EQ(ntohs(from.sin_port), PortOf(sender, false));

  // A datagram longer than the buffer fills it and reports WSAEMSGSIZE.
  sockaddr_in direct = Loopback(port);
  ASSERT_EQ(sendto(sender, "toolong", 7, 0, Sa(direct), sizeof direct), 7);
  char small[4];
  EXPECT_EQ(recvfrom(receiver, small, sizeof small, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  // Four of the seven bytes were stored. There is no terminator, so the length is given
  // explicitly.
  EXPECT_EQ(std::string(small, 4), "tool");
  closesocket(sender);
  closesocket(receiver);
  WSACleanup();
}

}  // namespace

// Raw ONC RPC calls (RFC 5531) with AUTH_NONE; see rpc_calls.h.
#include "nfsdev/rpc_calls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>

namespace win16::nfsdev {
namespace {

using Clock = std::chrono::steady_clock;

// Builds ONC RPC calls by hand, sends them over UDP or TCP sockets and checks the replies. GetPort
// asks the portmapper for a program's port, Ping calls a procedure at that port, and Broadcast
// collects the hosts that answer an indirect call. Each message carries a fresh xid and
// ReplyResults accepts only a reply with the same one, so late or stray datagrams are passed over.
// Waits run against a steady-clock deadline, which holds however often a call is resent or a poll
// wakes early.
constexpr uint32_t kCall = 0, kReply = 1, kMsgAccepted = 0, kAcceptSuccess = 0;
constexpr uint32_t kPortmapGetPort = 3, kPortmapCallIt = 5;

// The random start makes it unlikely that two runs use the same ids; the atomic counter lets
// threads share it, and wrapping past the top is harmless.
uint32_t NextXid() {
  static std::atomic<uint32_t> xid{std::random_device{}()};
  return xid.fetch_add(1);
}

void Put(std::vector<uint8_t>* out, uint32_t v) {
  uint32_t n = htonl(v);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&n);
  out->insert(out->end(), p, p + 4);
}

// Fails without moving the offset when fewer than four bytes remain. The copy avoids reading a
// word at an unaligned address.
bool Get(const uint8_t* data, size_t size, size_t* at, uint32_t* v) {
  if (*at + 4 > size) return false;
  uint32_t n;
  std::memcpy(&n, data + *at, 4);
  *v = ntohl(n);
  *at += 4;
  return true;
}

std::vector<uint8_t> CallMessage(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure,
                                 const std::vector<uint8_t>& arguments) {
  std::vector<uint8_t> m;
  // Ten words, 40 bytes, precede the arguments: the 2 is the RPC version, and the four zeros are
  // an empty credential and an empty verifier, each a flavor and a length.
  for (uint32_t v : {xid, kCall, 2u, program, version, procedure, 0u, 0u, 0u, 0u}) Put(&m, v);
  m.insert(m.end(), arguments.begin(), arguments.end());
  return m;
}

// The results of an accepted, successful reply to xid; false otherwise.
bool ReplyResults(const uint8_t* data, size_t size, uint32_t xid, size_t* results) {
  size_t at = 0;
  uint32_t v[4];
  if (!Get(data, size, &at, &v[0]) || v[0] != xid) return false;
  if (!Get(data, size, &at, &v[1]) || v[1] != kReply) return false;
  if (!Get(data, size, &at, &v[2]) || v[2] != kMsgAccepted) return false;
  uint32_t flavor, length;
  if (!Get(data, size, &at, &flavor) || !Get(data, size, &at, &length) || length > 400) return false;
  // The verifier is padded to a multiple of four, so a length of 5 skips 8 bytes. This may step
  // past the data, which the next Get catches.
  at += (length + 3) & ~3u;
  if (!Get(data, size, &at, &v[3]) || v[3] != kAcceptSuccess) return false;
  *results = at;
  return true;
}

sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  sa.sin_port = htons(port);
  return sa;
}

// Never negative, because poll takes a negative time-out as waiting without end.
long LeftMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : long(left);
}

struct Socket {
  int fd = -1;
  explicit Socket(int type) : fd(socket(AF_INET, type | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

// One UDP call; retransmitted every second until the deadline.
RpcResult UdpCall(uint32_t address, uint16_t port, const std::vector<uint8_t>& call, uint32_t xid, long wait_ms,
                  std::vector<uint8_t>* reply, size_t* results) {
  Socket s(SOCK_DGRAM);
  if (s.fd < 0) return RpcResult::kNoAnswer;
  sockaddr_in to = Address(address, port);
  // Connecting the UDP socket limits replies to this peer and lets the kernel report a closed port
  // as ECONNREFUSED.
  if (connect(s.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return RpcResult::kNoAnswer;
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (send(s.fd, call.data(), call.size(), 0) < 0 && errno == ECONNREFUSED) return RpcResult::kRefused;
    // With a wait of 2500 ms the call goes out at 0, 1000 and 2000 ms, and the last wait is cut
    // off at the deadline.
    auto resend = std::min(deadline, Clock::now() + std::chrono::seconds(1));
    while (Clock::now() < resend) {
      pollfd p{s.fd, POLLIN, 0};
      if (poll(&p, 1, int(LeftMs(resend))) <= 0) continue;
      // The buffer is restored to full size each time, since the previous datagram shrank it.
      reply->assign(8800, 0);
      ssize_t n = recv(s.fd, reply->data(), reply->size(), 0);
      if (n < 0 && errno == ECONNREFUSED) return RpcResult::kRefused;
      if (n <= 0) continue;
      reply->resize(size_t(n));
      // Every resend carries the same xid, so a slow answer to the first sending still counts.
      if (ReplyResults(reply->data(), reply->size(), xid, results)) return RpcResult::kAnswered;
    }
    if (Clock::now() >= deadline) return RpcResult::kNoAnswer;
  }
}

// A time-out, a failed poll and an error state all count as not ready. A hang-up alone does not,
// so recv can still collect what the peer sent before closing.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  return poll(&p, 1, int(LeftMs(deadline))) == 1 && !(p.revents & (POLLERR | POLLNVAL));
}

// One TCP call with record marking.
RpcResult TcpCall(uint32_t address, uint16_t port, const std::vector<uint8_t>& call, uint32_t xid, long wait_ms) {
  // The socket does not block, so that connecting is bounded by the deadline too.
  Socket s(SOCK_STREAM | SOCK_NONBLOCK);
  if (s.fd < 0) return RpcResult::kNoAnswer;
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  sockaddr_in to = Address(address, port);
  if (connect(s.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) return RpcResult::kRefused;
  if (!WaitFor(s.fd, POLLOUT, deadline)) return RpcResult::kNoAnswer;
  int err = 0;
  socklen_t len = sizeof err;
  getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len);
  if (err) return RpcResult::kRefused;
  std::vector<uint8_t> record;
  // The top bit marks the last fragment and the rest is the length: a 40-byte call gets
  // 0x80000028.
  Put(&record, 0x80000000u | uint32_t(call.size()));
  record.insert(record.end(), call.begin(), call.end());
  // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end the
  // process. A partial send is given up as no answer.
  if (send(s.fd, record.data(), record.size(), MSG_NOSIGNAL) != ssize_t(record.size())) return RpcResult::kNoAnswer;
  std::vector<uint8_t> reply;
  uint8_t chunk[512];
  while (reply.size() < 4 + 28 && WaitFor(s.fd, POLLIN, deadline)) {
    ssize_t n = recv(s.fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    reply.insert(reply.end(), chunk, chunk + n);
  }
  size_t results = 0;
  if (reply.size() < 4) return RpcResult::kNoAnswer;
  // The reply's own record mark is stepped over, so that parsing starts at the xid.
  return ReplyResults(reply.data() + 4, reply.size() - 4, xid, &results) ? RpcResult::kAnswered : RpcResult::kNoAnswer;
}

}  // namespace

RpcResult GetPort(uint32_t address, uint32_t program, uint32_t version, int protocol, long wait_ms, uint16_t* port) {
  std::vector<uint8_t> args;
  for (uint32_t v : {program, version, uint32_t(protocol), 0u}) Put(&args, v);
  uint32_t xid = NextXid();
  std::vector<uint8_t> reply;
  size_t at = 0;
  // The portmapper is asked over UDP even when the port wanted is a TCP one.
  RpcResult r = UdpCall(address, kPortmapPort, CallMessage(xid, kPortmapProgram, 2, kPortmapGetPort, args), xid,
                        wait_ms, &reply, &at);
  if (r != RpcResult::kAnswered) return r;
  uint32_t value = 0;
  if (!Get(reply.data(), reply.size(), &at, &value)) return RpcResult::kNoAnswer;
  *port = uint16_t(value);
  // Port 0 is the portmapper's way of saying that the program is not registered.
  return value ? RpcResult::kAnswered : RpcResult::kNotRegistered;
}

RpcResult Ping(uint32_t address, uint32_t program, uint32_t version, uint32_t procedure, int protocol, long wait_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  uint16_t port = kPortmapPort;
  if (program != kPortmapProgram) {
    RpcResult r = GetPort(address, program, version, protocol, wait_ms, &port);
    if (r != RpcResult::kAnswered) return r;
  }
  uint32_t xid = NextXid();
  std::vector<uint8_t> call = CallMessage(xid, program, version, procedure, {});
  // The port lookup uses up part of the same wait: of 5000 ms, a lookup of 1200 leaves 3800. At
  // least 1 ms is left for the call.
  long left = std::max(1L, LeftMs(deadline));
  if (protocol == kProtocolTcp) return TcpCall(address, port, call, xid, left);
  std::vector<uint8_t> reply;
  size_t at = 0;
  return UdpCall(address, port, call, xid, left, &reply, &at);
}

std::vector<uint32_t> Broadcast(const std::vector<uint32_t>& broadcast_addresses, uint32_t program, uint32_t version,
                                uint32_t procedure, long wait_ms) {
  std::vector<uint32_t> hosts;
  Socket s(SOCK_DGRAM);
  int on = 1;
  // Without SO_BROADCAST the system refuses to send to a broadcast address.
  if (s.fd < 0 || setsockopt(s.fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return hosts;
  std::vector<uint8_t> args;
  for (uint32_t v : {program, version, procedure, 0u}) Put(&args, v);  // no arguments
  uint32_t xid = NextXid();
  // The portmapper makes the inner call on its own host and replies only if it succeeds, so hosts
  // without the program stay silent.
  std::vector<uint8_t> call = CallMessage(xid, kPortmapProgram, 2, kPortmapCallIt, args);
  for (uint32_t a : broadcast_addresses) {
    sockaddr_in to = Address(a, kPortmapPort);
    sendto(s.fd, call.data(), call.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  uint8_t reply[1500];
  // The number of hosts is unknown, so this runs for the full wait even after answers have come.
  while (Clock::now() < deadline) {
    pollfd p{s.fd, POLLIN, 0};
    if (poll(&p, 1, int(LeftMs(deadline))) <= 0) continue;
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    ssize_t n = recvfrom(s.fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &from_len);
    size_t at = 0;
    if (n <= 0 || !ReplyResults(reply, size_t(n), xid, &at)) continue;
    uint32_t host = from.sin_addr.s_addr;
    // A host reached through several broadcast addresses may answer more than once; it is listed
    // once, in order of first arrival.
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(host);
  }
  return hosts;
}

}  // namespace win16::nfsdev

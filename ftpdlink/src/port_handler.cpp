// PORT: the address of the client's data connection. Only the control
// connection's own peer and a port of 1024 or more are taken, so that the
// server never connects to a third party or to a local service for a client.
#include <charconv>
#include <cstdio>
#include <cstring>

#include "handler_support.h"
#include "handlers.h"
#include "reply.h"

namespace ftpd {

namespace {

// The six comma-separated numbers of a PORT argument; false when a field
// is not a number from 0 to 255.
bool ParsePortFields(const char* text, unsigned (&fields)[6]) {
  const char* p = text;
  for (int i = 0; i < 6; ++i) {
    const char* end = p;
    while (*end && *end != ',') ++end;
    if (end == p || end - p > 3) return false;
    unsigned value = 0;
    auto [stop, error] = std::from_chars(p, end, value);
    if (error != std::errc() || stop != end || value > 255) return false;
    fields[i] = value;
    if (i < 5) {
      if (*end != ',') return false;
      p = end + 1;
    } else if (*end) {
      return false;
    }
  }
  return true;
}

bool IsClientAddress(int slot, uint32_t address) {
  sockaddr_in peer{};
  int length = sizeof peer;
  if (getpeername(Slot(slot).control_socket, reinterpret_cast<sockaddr*>(&peer), &length) == SOCKET_ERROR)
    return false;
  return peer.sin_addr.s_addr == address;
}

}  // namespace

int HandlePort(int slot, const FtpdCommand&, const FtpdArgs& args) {
  FtpdSession& s = Slot(slot);
  unsigned f[6] = {};
  bool parsed = ParsePortFields(WordArgument(args), f);
  in_addr address{};
  address.S_un.S_un_b = {u_char(f[0]), u_char(f[1]), u_char(f[2]), u_char(f[3])};
  uint16_t port = parsed ? uint16_t(f[4] * 256 + f[5]) : 0;
  if (!parsed || port < IPPORT_RESERVED || !IsClientAddress(slot, address.s_addr)) {
    s.port_port = 0;
    s.port_address = 0;
    Reply(slot, 500, "Illegal PORT command.");
    return 1;
  }
  s.port_address = address.s_addr;
  s.port_port = port;
  char number[8];
  std::snprintf(number, sizeof number, "%u", unsigned(port));
  Reply(slot, 200, "PORT command successful (Port %s).", number);
  return 1;
}

}  // namespace ftpd

// Byte order, dotted addresses, and the names of a socket's two ends. A
// socket bound or connected through the port map reports the program's own
// port, not the one it really uses.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "winsock/state.h"

using namespace win16::winsock;

namespace {

// Turns addresses and ports between host order, network order and text. inet_addr gathers up to
// four numbers with Part, joins them in host order and leaves the final swap to htonl. getsockname
// and getpeername copy the socket's fields under Lock(), ask the host layer with the lock
// released, put in the program's port where one is recorded, and finish in WriteAddress.
uint32_t Swap32(uint32_t v) {
  return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

bool LittleEndian() {
  const uint16_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

// One part of a dotted address: decimal, octal with a leading 0, hex with 0x.
bool Part(const char*& p, uint32_t* value) {
  unsigned base = 10;
  if (*p == '0') {
    base = 8;
    if (p[1] == 'x' || p[1] == 'X') {
      base = 16;
      p += 2;
      if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    }
  }
  // A letter passes here even in base 10 or 8; the loop then stops at once with value 0 and p
  // unmoved, and inet_addr rejects the character left over.
  if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
  uint64_t v = 0;
  for (;; ++p) {
    int c = static_cast<unsigned char>(*p), d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && std::isxdigit(c))
      d = std::tolower(c) - 'a' + 10;
    else
      break;
    // Reached by 8 or 9 in an octal part, so "08" is refused.
    if (d >= static_cast<int>(base)) return false;
    v = v * base + d;
    // Checked after each digit, so the 64-bit v cannot wrap however long the text is.
    if (v > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

// *namelen is the room on entry and the size written on success. The endpoint's port is in host
// order, its address already in network order.
bool WriteAddress(sockaddr* name, int* namelen, win16::host::Endpoint e) {
  if (!name || !namelen || *namelen < static_cast<int>(sizeof(sockaddr_in))) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(e.port);
  a.sin_addr.s_addr = e.address;
  std::memcpy(name, &a, sizeof a);
  *namelen = sizeof a;
  return true;
}

}  // namespace

u_long htonl(u_long hostlong) {
  uint32_t v = static_cast<uint32_t>(hostlong);
  return LittleEndian() ? Swap32(v) : v;
}
// Swapping is its own inverse, so one function serves both directions.
u_long ntohl(u_long netlong) { return htonl(netlong); }
u_short htons(u_short hostshort) {
  return LittleEndian() ? static_cast<u_short>((hostshort >> 8) | (hostshort << 8)) : hostshort;
}
u_short ntohs(u_short netshort) { return htons(netshort); }

unsigned long inet_addr(const char* cp) {
  if (!cp) return INADDR_NONE;
  uint32_t parts[4];
  int count = 0;
  const char* p = cp;
  for (;;) {
    // The count is tested first, so a fifth part is never written past the array.
    if (count == 4 || !Part(p, &parts[count])) return INADDR_NONE;
    ++count;
    if (*p != '.') break;
    ++p;
  }
  if (*p != '\0') return INADDR_NONE;
  uint32_t value;
  switch (count) {
    case 1: value = parts[0]; break;
    case 2:
      if (parts[0] > 0xFF || parts[1] > 0xFFFFFF) return INADDR_NONE;
      value = (parts[0] << 24) | parts[1];
      break;
    case 3:
      if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) return INADDR_NONE;
      value = (parts[0] << 24) | (parts[1] << 16) | parts[2];
      break;
    default:
      for (uint32_t part : parts)
        if (part > 0xFF) return INADDR_NONE;
      value = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
  }
  return static_cast<uint32_t>(htonl(value));
}

// The result lies in the task's own buffer, so its next call overwrites it. The bytes are printed
// in memory order, which is network order, and need no swap.
char* inet_ntoa(struct in_addr in) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  char* out = ThisTask().ntoa_buffer;
  unsigned char b[4];
  std::memcpy(b, &in.s_addr, 4);
  std::snprintf(out, sizeof ThisTask().ntoa_buffer, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return out;
}

int getsockname(SOCKET s, struct sockaddr* name, int* namelen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  win16::host::Endpoint local;
  int fd, program_port;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    fd = socket->fd;
    program_port = socket->program_port;
  }
  int r = win16::host::LocalName(fd, &local);
  if (r < 0) return Fail(-r);
  if (local.port == 0 && local.address == 0) return Fail(WSAEINVAL);  // not bound yet
  if (program_port) local.port = static_cast<uint16_t>(program_port);
  if (!WriteAddress(name, namelen, local)) return Fail(WSAEFAULT);
  return 0;
}

int getpeername(SOCKET s, struct sockaddr* name, int* namelen) {
  WinSocket* socket = EnterSocket(s);
  if (!socket) return SOCKET_ERROR;
  int fd, peer_port;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // Done before phase is read, since settling a pending connect can change it.
    SettleConnect(*socket);
    if (socket->stream && socket->phase != Phase::Connected) return Fail(WSAENOTCONN);
    fd = socket->fd;
    peer_port = socket->peer_program_port;
  }
  win16::host::Endpoint peer;
  int r = win16::host::PeerName(fd, &peer);
  if (r < 0) return Fail(-r);
  if (peer_port) peer.port = static_cast<uint16_t>(peer_port);
  if (!WriteAddress(name, namelen, peer)) return Fail(WSAEFAULT);
  return 0;
}

// The LPD queue probe and its connect from a reserved source port.
#include "lpd_probe.h"

#include <cstring>

#include "win/kernel.h"
#include "win/user.h"

namespace {

// Checks that a print server answers for a queue. ProbeLpdQueue resolves the host, tries its
// addresses in turn through ConnectLpd, then sends one command and waits for a reply. The source
// port counter is shared by all probes and moves on with each bind, and a timer interrupts calls
// that block too long.
WORD probe_source_port = kProbeFirstSourcePort;  // the driver's data

constexpr int kMaxAddresses = 10;

// The addresses of host in order: a dotted address, else the resolver's.
int HostAddresses(LPCSTR host, u_long addresses[kMaxAddresses]) {
  u_long dotted = inet_addr(host);
  if (dotted != INADDR_NONE) {
    addresses[0] = dotted;
    return 1;
  }
  hostent* entry = gethostbyname(host);
  if (!entry || entry->h_length != 4 || !entry->h_addr_list) return 0;
  int count = 0;
  while (count < kMaxAddresses && entry->h_addr_list[count]) {
    memcpy(&addresses[count], entry->h_addr_list[count], 4);
    ++count;
  }
  return count;
}

bool BindReservedPort(SOCKET s) {
  for (int attempt = 0; attempt < kProbeBindAttempts; ++attempt) {
    // The counter runs from 1023 down to 722 and wraps on reaching 721. That is 302 ports, so 303
    // attempts go once round and retry the first.
    if (probe_source_port == kProbeSkippedSourcePort) probe_source_port = kProbeFirstSourcePort;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = INADDR_ANY;
    // The counter steps down even when the bind succeeds, so the next probe starts on another
    // port.
    local.sin_port = htons(probe_source_port--);
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) return true;
  }
  return false;
}

bool SendAll(SOCKET s, const char* data, int length) {
  // A short send counts as failure; the rest is not sent again.
  return send(s, data, length, 0) == length;
}

}  // namespace

void ResetProbeSourcePort() { probe_source_port = kProbeFirstSourcePort; }

// The cancelled connect or recv returns with an error, which its caller takes as no answer.
void NETTIMERPROC(HWND, UINT, UINT, DWORD) { WSACancelBlockingCall(); }

LpdConnectResult ConnectLpd(u_long address, u_short port, SOCKET* out) {
  SOCKET s = INVALID_SOCKET;
  for (int attempt = 0; attempt <= 100 && s == INVALID_SOCKET; ++attempt) {
    s = socket(AF_INET, SOCK_STREAM, 0);
    // Only WSAEINPROGRESS, another blocking call still running, is worth a retry; other errors end
    // the attempt at once.
    if (s == INVALID_SOCKET && WSAGetLastError() != WSAEINPROGRESS) return kLpdSocketFailed;
  }
  if (s == INVALID_SOCKET) return kLpdSocketFailed;
  if (!BindReservedPort(s)) {
    closesocket(s);
    return kLpdSocketFailed;
  }
  // One timer spans all the connect attempts below, and it must be killed on both ways out.
  UINT timer = SetTimer(0, 0, kProbeWaitMs, &NETTIMERPROC);
  if (!timer) {
    closesocket(s);
    return kLpdSocketFailed;
  }
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = address;
  peer.sin_port = htons(port);
  for (int attempt = 1; attempt <= kProbeConnectAttempts; ++attempt) {
    if (connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
      KillTimer(0, timer);
      *out = s;
      return kLpdConnected;
    }
    // Only a refusal is retried, up to seven times in all; the timer's cancel gives a different
    // error and so ends the loop.
    if (WSAGetLastError() != WSAECONNREFUSED) break;
  }
  KillTimer(0, timer);
  closesocket(s);
  return kLpdNoAnswer;
}

bool ProbeLpdQueue(LPCSTR host, LPCSTR queue) {
  WSADATA data;
  if (WSAStartup(0x0101, &data) != 0) {
    MessageBox(0, "WINSOCK.DLL initialization failed", "ERROR", MB_OK);
    return false;
  }
  bool answered = false;
  u_long addresses[kMaxAddresses];
  int count = HostAddresses(host, addresses);
  SOCKET s = INVALID_SOCKET;
  bool connected = false;
  for (int i = 0; i < count && !connected; ++i) {
    LpdConnectResult result = ConnectLpd(addresses[i], kLpdPort, &s);
    // A local socket, port or timer failure stops the search, while an address without an answer
    // lets the next one be tried.
    if (result == kLpdSocketFailed) break;
    connected = result == kLpdConnected;
  }
  if (connected) {
    char command[4 + 16 + 1];
    // Queue "lp" gives the four bytes 02, 'l', 'p', newline. The precision caps the name at 16
    // characters, so the command fits the buffer.
    int length = wsprintf(command, "\x02%.16s\n", queue);
    if (SendAll(s, command, length)) {
      UINT timer = SetTimer(0, 0, kProbeWaitMs, &NETTIMERPROC);
      char reply[128];
      // Any answer counts, a refusal or a close included; only an error or
      // the timer's cancel is none.
      bool replied = timer && recv(s, reply, sizeof reply, 0) != SOCKET_ERROR;
      if (timer) KillTimer(0, timer);
      answered = replied && SendAll(s, "\x01\n", 2);
    }
    closesocket(s);
  }
  WSACleanup();
  return answered;
}

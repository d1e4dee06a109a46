// The start of the job: the queue's path, Windows Sockets, the connection
// from a reserved source port, and the receive-job command.
#include <cstring>

#include "client_state.h"
#include "client_strings.h"
#include "job_steps.h"
#include "lpr_target.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/wnet.h"

namespace {

// Takes a job from its port name to the first LPD command. StartJob resolves the path, starts
// Windows Sockets, parses host and queue, tries the host's addresses in turn through ConnectTo,
// and sends the receive-job command; socket notices carry the job on from there. Everything is
// kept in the state block, which CleanUp disposes of, so each failure returns at once and touches
// nothing afterwards.
constexpr int kMaxAddresses = 10;
constexpr WORD kLowestSourcePort = 512;
constexpr WORD kHighestSourcePort = 1023;
constexpr WORD kSkippedSourcePort = 721;
constexpr WORD kLpdPort = 515;
constexpr int kConnectAttempts = 99;
constexpr int kSocketAttempts = 100;

int Addresses(LPCSTR host, u_long out[kMaxAddresses]) {
  // A dotted address skips the name lookup; INADDR_NONE means the text isn't one.
  u_long dotted = inet_addr(host);
  if (dotted != INADDR_NONE) {
    out[0] = dotted;
    return 1;
  }
  hostent* entry = gethostbyname(host);
  if (!entry || entry->h_length != 4 || !entry->h_addr_list) return 0;
  int count = 0;
  while (count < kMaxAddresses && entry->h_addr_list[count]) {
    // Copied because the list belongs to Windows Sockets and a later call may overwrite it.
    memcpy(&out[count], entry->h_addr_list[count], 4);
    ++count;
  }
  return count;
}

// Source ports lie in 512..1023, never 721, nor 515, the LPD port itself
// (which a print server on this machine holds): the search starts at a port
// drawn from the clock and walks down the range, round once.
bool BindSourcePort(ClientState* s) {
  // Setting bit 9 keeps the start in range: low bits of 5 give 517, and 600 stays 600.
  WORD port = WORD((GetTickCount() & 0x3FF) | 0x200);
  // Up to 512 tries, one for each port in the range.
  for (int tried = 0; tried <= kHighestSourcePort - kLowestSourcePort; ++tried) {
    if (port == kSkippedSourcePort) port = kSkippedSourcePort - 1;
    if (port == kLpdPort) port = kLpdPort - 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = INADDR_ANY;
    local.sin_port = htons(port);
    if (bind(s->socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
      s->source_port = port;
      return true;
    }
    port = port == kLowestSourcePort ? kHighestSourcePort : WORD(port - 1);
  }
  return false;
}

// kNextAddress is silent and lets the caller go on; kFailedWithBox has already told the user and
// ends the job without a second box.
enum ConnectOutcome { kConnected, kNextAddress, kFailedWithBox };

ConnectOutcome ConnectTo(ClientState* s, u_long address) {
  s->socket = INVALID_SOCKET;
  // Only WSAEINPROGRESS is worth another try; other errors end the job.
  for (int attempt = 0; attempt < kSocketAttempts && s->socket == INVALID_SOCKET; ++attempt) {
    s->socket = socket(AF_INET, SOCK_STREAM, 0);
    if (s->socket == INVALID_SOCKET && WSAGetLastError() != WSAEINPROGRESS) {
      ShowSocketErrorBox(s, "Socket");
      return kFailedWithBox;
    }
  }
  if (s->socket == INVALID_SOCKET) return kNextAddress;
  if (!BindSourcePort(s)) {
    ShowStringBox(s, kIdsNoSourcePort);
    return kFailedWithBox;
  }
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = address;
  peer.sin_port = htons(kLpdPort);
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    if (connect(s->socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) return kConnected;
    int error = WSAGetLastError();
    // A busy or refusing server is tried again on the same socket and source port; other errors
    // move on to the next address.
    if (error != WSAEWOULDBLOCK && error != WSAECONNREFUSED) break;
  }
  closesocket(s->socket);
  s->socket = INVALID_SOCKET;
  return kNextAddress;
}

}  // namespace

void StartJob(ClientState* s) {
  char path[128];
#ifdef KVLLPR_WIN32
  lstrcpyn(path, s->port_name, sizeof path);
  const bool banner_only_when_y = true;
#else
  UINT size = sizeof path;
  if (WNetGetConnection(s->port_name, path, &size) != WN_SUCCESS) return CleanUp(s);
  const bool banner_only_when_y = false;
#endif
  WSADATA data;
  if (WSAStartup(0x0101, &data) != 0) return CleanUp(s);
  // Set at once, since a successful WSAStartup has to be paired with a WSACleanup on every later
  // way out.
  s->sockets_started = true;
  if (data.wVersion != 0x0101 || gethostname(s->local_host, sizeof s->local_host) != 0) return CleanUp(s);
  // A name cut to fit may come back without its terminator.
  s->local_host[sizeof s->local_host - 1] = 0;
  LprJobTarget target;
  if (!ParseLprJobPath(path, banner_only_when_y, &target)) {
    ShowStringBox(s, kIdsNoConnect);
    return CleanUp(s);
  }
  lstrcpyn(s->host, target.host, sizeof s->host);
  lstrcpyn(s->queue, target.queue, sizeof s->queue);
  s->type_letter = target.type_letter;
  s->banner = target.banner;
  GetPrivateProfileString("NFS_Options", "UserName", s->local_host, s->user_name, sizeof s->user_name,
                          "VANTREL.INI");
  // The default above covers a missing entry; this covers one that is present but empty.
  if (!s->user_name[0]) lstrcpyn(s->user_name, s->local_host, sizeof s->user_name);

  u_long addresses[kMaxAddresses];
  int count = Addresses(s->host, addresses);
  bool connected = false;
  for (int i = 0; i < count && !connected; ++i) {
    ConnectOutcome outcome = ConnectTo(s, addresses[i]);
    if (outcome == kFailedWithBox) return CleanUp(s);
    connected = outcome == kConnected;
  }
  if (!connected) {
    ShowStringBox(s, kIdsNoConnect);
    return CleanUp(s);
  }
  // Comes after the connection because it makes the socket nonblocking.
  WSAAsyncSelect(s->socket, s->window, WM_LPR_SOCKET, FD_READ | FD_WRITE | FD_CLOSE);
  // For a queue named "lp" this is four bytes: 2, "lp" and a line feed.
  int length = wsprintf(s->send_buffer, "\x02%s\n", s->queue);
  // Set before sending, so that the server's acknowledgement finds the job in the right state.
  s->state = kQueueSent;
  if (!SendAll(s, s->send_buffer, length)) return CleanUp(s);
}

// WSAStartup and WSACleanup, the last error, and the sockets' life with the
// tasks and the session: a task's sockets close when it ends, all of them
// when the session ends.
#include <algorithm>
#include <cstring>

#include "winsock/async.h"
#include "winsock/state.h"

namespace win16::winsock {
namespace {

constexpr WORD kVersion11 = 0x0101;  // major 1 in the low byte, minor 1 in the high byte

void CloseSocketsOf(HTASK task) {
  std::vector<SOCKET> sockets;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    sockets = SocketsOf(task);
  }
  for (SOCKET s : sockets) CloseNow(s);
}

void OnTaskExit(HTASK task) {
  CloseSocketsOf(task);
  ForgetLookupsOf(task);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ForgetSelectionsOf(task);
  ForgetTask(task);
}

void OnSessionStart() {
  core::AddTaskExitHook(OnTaskExit);
  core::AddPollSource(NoticeSource());
  LoadSettings();
}

void OnSessionEnd() {
  std::vector<SOCKET> all;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    for (auto& [number, s] : AllSockets()) all.push_back(number);
  }
  for (SOCKET s : all) CloseNow(s);
  ForgetLookupsOf(0);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ForgetAllTasks();
}

const bool registered = (core::AddSessionHooks(OnSessionStart, OnSessionEnd), true);

void CopyText(char* to, size_t size, const std::string& text) {
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

}  // namespace
}  // namespace win16::winsock

using namespace win16::winsock;

int WSAStartup(WORD wVersionRequired, LPWSADATA lpWSAData) {
  (void)registered;
  if (!lpWSAData) return WSAEFAULT;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (ThisTask().blocking) return WSAEINPROGRESS;
  }
  BYTE major = LOBYTE(wVersionRequired), minor = HIBYTE(wVersionRequired);
  LoadSettings();
  std::memset(lpWSAData, 0, sizeof *lpWSAData);
  lpWSAData->wVersion = kVersion11;
  lpWSAData->wHighVersion = kVersion11;
  CopyText(lpWSAData->szDescription, sizeof lpWSAData->szDescription, Description());
  CopyText(lpWSAData->szSystemStatus, sizeof lpWSAData->szSystemStatus, "Running");
  lpWSAData->iMaxSockets = 256;
  lpWSAData->iMaxUdpDg = 8192;
  lpWSAData->lpVendorInfo = nullptr;
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ThisTask().startups++;
  return 0;
}

int WSACleanup() {
  if (!Enter()) return SOCKET_ERROR;
  bool last;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    last = --ThisTask().startups == 0;
  }
  // The last clean-up of a task closes what it left open; the close is the
  // graceful one, so data already sent still reaches the peer. Its lookups
  // still waiting are cancelled and post nothing.
  if (last) {
    CloseSocketsOf(win16::core::CurrentTask());
    ForgetLookupsStartedBy(win16::core::CurrentTask());
  }
  return 0;
}

void WSASetLastError(int iError) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ThisTask().last_error = iError;
}

int WSAGetLastError() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return ThisTask().last_error;
}

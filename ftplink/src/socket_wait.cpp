// Time and waits: every wait of the library is bounded by the time-out
// (session-clock milliseconds) and waits in select() with the time left.
// While the library waits, this task's messages are not dispatched (its own
// socket notices included): a wait is a plain poll, never a message loop.
#include "control_side.h"

namespace {

// The longest single select(); the time-out is checked again after each.
constexpr DWORD kSliceMs = 1000;

BOOL QuietBlockingHook() { return FALSE; }

// Installs the quiet hook around one blocking call and puts the caller's
// hook back afterwards.
class QuietHook {
 public:
  QuietHook() : previous_(WSASetBlockingHook(reinterpret_cast<FARPROC>(&QuietBlockingHook))) {}
  ~QuietHook() {
    if (previous_) WSASetBlockingHook(previous_);
  }
  QuietHook(const QuietHook&) = delete;
  QuietHook& operator=(const QuietHook&) = delete;

 private:
  FARPROC previous_;
};

bool WaitSocket(SOCKET sock, bool for_write, DWORD start) {
  if (sock == INVALID_SOCKET) return false;
  QuietHook quiet;
  for (;;) {
    DWORD left = TimeLeft(start);
    if (left > kSliceMs) left = kSliceMs;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(sock, &ready);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(sock, &failed);
    timeval tv;
    tv.tv_sec = long(left / 1000);
    tv.tv_usec = long(left % 1000) * 1000;
    int n = select(0, for_write ? nullptr : &ready, for_write ? &ready : nullptr, &failed, &tv);
    if (n > 0) return true;
    if (n == SOCKET_ERROR) return false;
    if (TimeoutPassed(start)) return false;
  }
}

}  // namespace

DWORD Now() { return GetTickCount(); }

bool TimeoutPassed(DWORD start) { return DWORD(Now() - start) > g_ftplink.timeout_ms; }

DWORD TimeLeft(DWORD start) {
  DWORD elapsed = Now() - start;
  return elapsed >= g_ftplink.timeout_ms ? 0 : g_ftplink.timeout_ms - elapsed;
}

bool WaitReadable(SOCKET s, DWORD start) { return WaitSocket(s, false, start); }
bool WaitWritable(SOCKET s, DWORD start) { return WaitSocket(s, true, start); }

hostent* LookUpHostQuietly(const char* name) {
  QuietHook quiet;
  return gethostbyname(name);
}

bool IsWritableNow(SOCKET sock) {
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(sock, &ready);
  timeval tv = {0, 0};
  QuietHook quiet;
  return select(0, nullptr, &ready, nullptr, &tv) > 0 && FD_ISSET(sock, &ready);
}

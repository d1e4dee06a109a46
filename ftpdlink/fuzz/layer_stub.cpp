// A stand-in of the layer for the engine's fuzz target: the few window,
// socket and file calls the engine makes, answered in memory. The control
// connection carries the fuzzer's bytes; data connections connect at once
// and take everything; files are small and made up; the application window
// allows every command. Leaked files and sockets are counted, so the target
// can tell.
#include "layer_stub.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "ftpdlink.h"
#include "win/dosrt.h"
#include "windows.h"
#include "winsock.h"

namespace stub {

namespace {

// Answers the engine's window, socket and file calls from one global state, g. Begin loads a
// client's bytes, accept opens the control connection, and WSAAsyncSelect queues the messages that
// PumpOne or PeekMessage later takes out for FTPDLINKWNDPROC. The engine then calls back for recv,
// send and files, and SendMessage gives the application's verdicts. Sockets and files stay in
// their containers until closed, which is what the open counts report.
struct State {
  const uint8_t* input = nullptr;
  size_t input_size = 0;
  size_t input_read = 0;
  size_t piece = 1;
  SOCKET control = INVALID_SOCKET;
  bool control_closed_posted = false;
  SOCKET next_socket = 100;
  std::set<SOCKET> open_sockets;
  std::map<SOCKET, int> upload_left;  // bytes a data connection still gives
  HWND next_window = 10;
  std::set<HWND> windows;
  std::map<HWND, WORD> words;
  std::deque<MSG> queue;
  int error = 0;
  DWORD clock = 0;
  int next_file = 5;
  std::map<int, int> files;  // handle -> bytes left to read
  int find_left = 0;
};

State g;

// Accepts a message for any window; whether the window still exists is checked only when the
// message is taken out.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  g.queue.push_back(m);
}

}  // namespace

// Resets only what belongs to one client. Open sockets, files, windows and the clock carry over,
// so a listener opened earlier survives and leaks stay countable. The first byte sets the piece
// size and is still sent as input: 130 gives 130 % 64 + 1 = 3 bytes per recv.
void Begin(const uint8_t* data, size_t size) {
  g.input = data;
  g.input_size = size;
  g.input_read = 0;
  // The first byte sets how the bytes come in: one at a time up to 64 at once.
  g.piece = size ? size_t(data[0] % 64) + 1 : 1;
  // accept refuses a client while a control socket is set, so it must be cleared for the next one.
  g.control = INVALID_SOCKET;
  g.control_closed_posted = false;
  g.queue.clear();
  g.find_left = 0;
}

bool PumpOne() {
  while (!g.queue.empty()) {
    MSG m = g.queue.front();
    // The message leaves the queue before it is dispatched, because the window procedure may post
    // or peek messages itself.
    g.queue.pop_front();
    // Messages left over for a destroyed window are dropped without counting as a step.
    if (!g.windows.count(m.hwnd)) continue;
    FTPDLINKWNDPROC(m.hwnd, m.message, m.wParam, m.lParam);
    return true;
  }
  return false;
}

size_t OpenFiles() { return g.files.size(); }
size_t OpenSockets() { return g.open_sockets.size(); }
HWND ApplicationWindow() { return 1; }

}  // namespace stub

using namespace stub;

// ---- USER and KERNEL -------------------------------------------------------
ATOM RegisterClass(const WNDCLASS*) { return 1; }
HWND CreateWindow(LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, void*) {
  HWND h = g.next_window++;
  g.windows.insert(h);
  return h;
}
BOOL DestroyWindow(HWND hwnd) {
  g.words.erase(hwnd);
  return g.windows.erase(hwnd) ? TRUE : FALSE;
}
BOOL IsWindow(HWND hwnd) { return hwnd == ApplicationWindow() || g.windows.count(hwnd); }
LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
// The index is ignored, so a window has a single word, which reads as 0 until it is set.
WORD GetWindowWord(HWND hwnd, int) { return g.words[hwnd]; }
WORD SetWindowWord(HWND hwnd, int, WORD value) {
  WORD old = g.words[hwnd];
  g.words[hwnd] = value;
  return old;
}
// Ignores the window, the message range and the remove flag: a message returned here is always
// taken from the queue that PumpOne also drains.
BOOL PeekMessage(MSG* msg, HWND, UINT, UINT, UINT) {
  while (!g.queue.empty()) {
    MSG m = g.queue.front();
    g.queue.pop_front();
    if (!g.windows.count(m.hwnd)) continue;
    *msg = m;
    return TRUE;
  }
  return FALSE;
}
LRESULT DispatchMessage(const MSG* msg) { return FTPDLINKWNDPROC(msg->hwnd, msg->message, msg->wParam, msg->lParam); }
BOOL TranslateMessage(const MSG*) { return FALSE; }
// Returns at once even with an empty queue; a loop that waits for a timeout ends because
// GetCurrentTime advances 50 on each call.
BOOL WaitMessage() { return TRUE; }
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Post(hwnd, message, wParam, lParam);
  return TRUE;
}
void PostQuitMessage(int) {}
// Reports success, but no WM_TIMER is ever queued by this layer.
UINT SetTimer(HWND, UINT, UINT, TIMERPROC) { return 1; }
BOOL KillTimer(HWND, UINT) { return TRUE; }
int MessageBox(HWND, LPCSTR text, LPCSTR, UINT) { return text ? int(std::strlen(text)) & 0 : 0; }
DWORD GetVersion() { return 0x0A03; }
// Every look at the clock moves it on a little, so every wait ends.
DWORD GetCurrentTime() { return g.clock += 50; }
// max includes the NUL: with max 3, "abcd" becomes "ab". With max 0 or less nothing is written,
// not even the NUL.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max) {
  if (max <= 0) return dest;
  int i = 0;
  for (; i + 1 < max && src[i]; ++i) dest[i] = src[i];
  dest[i] = '\0';
  return dest;
}
int lstrlen(LPCSTR s) { return s ? int(std::strlen(s)) : 0; }
int lstrcmpi(LPCSTR a, LPCSTR b) {
  for (;; ++a, ++b) {
    // Only ASCII letters are folded to upper case; other characters compare by value.
    int x = (*a >= 'a' && *a <= 'z') ? *a - 32 : *a, y = (*b >= 'a' && *b <= 'z') ? *b - 32 : *b;
    if (x != y || !x) return x - y;
  }
}

// The application: every command allowed. Its notice buffers must be
// NUL-terminated text within their size.
LRESULT SendMessage(HWND hwnd, UINT, WPARAM code, LPARAM lParam) {
  if (hwnd != ApplicationWindow()) return 0;
  char* buffer = reinterpret_cast<char*>(lParam);
  if (buffer) (void)std::strlen(buffer);
  switch (code) {
    // Asking for a password sends the client through PASS as well, instead of logging it in on
    // USER alone.
    case FTPD_CMD_USER: return FTPD_USER_NEEDPASS;
    case FTPD_CMD_PASS: return FTPD_PASS_OK;
    case FTPD_CMD_RETR: return FTPD_RETR_OK;
    case FTPD_CMD_STOR: return FTPD_STOR_OK;
    case FTPD_CMD_RNFR:
    case FTPD_CMD_RNTO: return FTPD_RENAME_OK;
    case FTPD_CMD_DELE: return FTPD_DELE_OK;
    case FTPD_CMD_CWD: return FTPD_CWD_OK;
    case FTPD_CMD_MKD: return FTPD_MKD_OK;
    case FTPD_CMD_RMD: return FTPD_RMD_OK;
    case FTPD_CMD_PWD:
      if (buffer) lstrcpyn(buffer, "C:\\FTP\\PUB", FTPD_PWD_BUFFER);
      return FTPD_HANDLED;
    default: return FTPD_HANDLED;
  }
}

// ---- Windows Sockets ---------------------------------------------------------
int WSAStartup(WORD, LPWSADATA data) {
  std::memset(data, 0, sizeof *data);
  data->wVersion = MAKEWORD(1, 1);
  return 0;
}
int WSACleanup() { return 0; }
int WSAGetLastError() { return g.error; }
void WSASetLastError(int error) { g.error = error; }
SOCKET socket(int, int, int) {
  SOCKET s;
  do {  // numbers cycle, never onto an open socket
    s = g.next_socket++;
    if (g.next_socket > 30000) g.next_socket = 100;
  } while (g.open_sockets.count(s));
  g.open_sockets.insert(s);
  return s;
}
// Closing the control socket also frees its place, so a later accept can succeed. Closing a socket
// that is not open sets WSAENOTSOCK and fails.
int closesocket(SOCKET s) {
  g.upload_left.erase(s);
  if (s == g.control) g.control = INVALID_SOCKET;
  return g.open_sockets.erase(s) ? 0 : (g.error = WSAENOTSOCK, SOCKET_ERROR);
}
int bind(SOCKET, const struct sockaddr*, int) { return 0; }
int listen(SOCKET, int) { return 0; }
// Serves one client at a time. The control socket comes from socket(), so it counts as open until
// closesocket.
SOCKET accept(SOCKET, struct sockaddr* addr, int*) {
  if (g.control != INVALID_SOCKET) return g.error = WSAEWOULDBLOCK, INVALID_SOCKET;
  g.control = socket(AF_INET, SOCK_STREAM, 0);
  if (addr) reinterpret_cast<sockaddr_in*>(addr)->sin_family = AF_INET;
  return g.control;
}
int connect(SOCKET s, const struct sockaddr*, int) {
  // Gives the connection 5000 bytes to deliver, which recv hands out if the engine reads from it.
  g.upload_left[s] = 5000;
  return 0;
}
int getsockname(SOCKET, struct sockaddr* name, int*) {
  std::memset(name, 0, sizeof(sockaddr_in));
  return 0;
}
int getpeername(SOCKET, struct sockaddr* name, int*) {
  std::memset(name, 0, sizeof(sockaddr_in));
  return 0;
}
int ioctlsocket(SOCKET, long, u_long*) { return 0; }
int setsockopt(SOCKET, int, int, const char*, int) { return 0; }
// Writes a zero int, so a query for a pending socket error finds none.
int getsockopt(SOCKET, int, int, char* value, int* length) {
  if (value && length && *length >= int(sizeof(int))) std::memset(value, 0, sizeof(int));
  return 0;
}
int shutdown(SOCKET, int) { return 0; }
// Swaps the bytes unconditionally, which is right on a little-endian host: 0x0015 becomes 0x1500.
u_short htons(u_short v) { return u_short((v >> 8) | (v << 8)); }
char* inet_ntoa(struct in_addr) {
  static char text[] = "127.0.0.1";
  return text;
}
int __WSAFDIsSet(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}
// Every socket is ready for whatever is asked; none has failed.
int win16_select(int, fd_set* readable, fd_set* writable, fd_set* failed, const struct timeval*) {
  if (failed) failed->fd_count = 0;
  return int((readable ? readable->fd_count : 0) + (writable ? writable->fd_count : 0));
}
// Messages are posted only here, never by recv or send, so the next piece of input is announced by
// the next registration. FD_ACCEPT posts nothing; the accept message has to be sent by the caller.
int WSAAsyncSelect(SOCKET s, HWND hwnd, u_int message, long events) {
  if (!g.open_sockets.count(s)) return g.error = WSAENOTSOCK, SOCKET_ERROR;
  // A registration posts at once what already holds.
  if (s == g.control) {
    // While input is left, FD_READ wins over FD_CLOSE, so the close is not announced before the
    // last byte is read, and then only once per client.
    if ((events & FD_READ) && g.input_read < g.input_size) Post(hwnd, message, s, FD_READ);
    else if ((events & FD_CLOSE) && g.input_read >= g.input_size && !g.control_closed_posted) {
      g.control_closed_posted = true;
      Post(hwnd, message, s, FD_CLOSE);
    }
    return 0;
  }
  if (events & FD_WRITE) Post(hwnd, message, s, FD_WRITE);
  // A socket that never connected has no entry, reads as 0 and gets FD_CLOSE.
  if (events & FD_READ) Post(hwnd, message, s, g.upload_left[s] > 0 ? FD_READ : FD_CLOSE);
  return 0;
}
int recv(SOCKET s, char* buffer, int length, int) {
  if (!g.open_sockets.count(s)) return g.error = WSAENOTSOCK, SOCKET_ERROR;
  if (s == g.control) {
    size_t left = g.input_size - g.input_read;
    // Used-up input means "nothing yet", not a closed connection; the end of the client is told by
    // FD_CLOSE.
    if (left == 0) return g.error = WSAEWOULDBLOCK, SOCKET_ERROR;
    // With 10 bytes left, a piece of 3 and room for 512, three bytes are given, so commands can
    // arrive split at many points.
    size_t n = std::min({left, g.piece, size_t(length)});
    std::memcpy(buffer, g.input + g.input_read, n);
    g.input_read += n;
    return int(n);
  }
  // With a large enough buffer, 5000 bytes come as 1500, 1500, 1500 and 500; the next call returns
  // 0, the orderly end.
  int& left = g.upload_left[s];
  if (left <= 0) return 0;
  int n = std::min(left, std::min(length, 1500));
  std::memset(buffer, 'u', size_t(n));
  left -= n;
  return n;
}
int send(SOCKET s, const char*, int length, int) {
  if (!g.open_sockets.count(s)) return g.error = WSAENOTSOCK, SOCKET_ERROR;
  // The whole length is taken at once, so partial sends do not occur here.
  return length;
}

// ---- The C run time's files ----------------------------------------------------
int _sopen(const char* path, int, int, int) {
  // A null or empty path or one with a question mark fails, which gives the input a way to reach
  // the open-failure path. Any other name opens, whatever the flags.
  if (!path || !path[0] || std::strchr(path, '?')) return errno = ENOENT, -1;
  int h;
  do {
    h = g.next_file++;
    if (g.next_file > 250) g.next_file = 5;
  } while (g.files.count(h));
  // With a 2048-byte buffer this reads as 2048, 2048, 4 and then 0 for the end of the file.
  g.files[h] = 4100;
  return h;
}
int _read(int handle, void* buffer, unsigned count) {
  auto it = g.files.find(handle);
  if (it == g.files.end()) return errno = EBADF, -1;
  int n = std::min(it->second, int(count));
  std::memset(buffer, 'd', size_t(n));
  it->second -= n;
  return n;
}
// Written bytes are discarded and do not change what is left to read.
int _write(int handle, const void*, unsigned count) {
  if (!g.files.count(handle)) return errno = EBADF, -1;
  return int(count);
}
int _close(int handle) { return g.files.erase(handle) ? 0 : (errno = EBADF, -1); }
int _unlink(const char* path) { return path && path[0] ? 0 : (errno = ENOENT, -1); }
int _rename(const char* from, const char* to) { return from && from[0] && to && to[0] ? 0 : (errno = ENOENT, -1); }
// The dot is looked for in the whole path, so one in a directory name also makes the result a
// file.
int _stat(const char* path, struct _stat* st) {
  if (!path || !path[0]) return errno = ENOENT, -1;
  std::memset(st, 0, sizeof *st);
  // A name with a dot is a file, one without a directory.
  st->st_mode = std::strchr(path, '.') ? (_S_IFREG | _S_IREAD) : (_S_IFDIR | _S_IREAD);
  return 0;
}
// Only a path with an asterisk finds anything. There is one search position for all callers, so a
// new search restarts a running one.
unsigned _dos_findfirst(const char* path, unsigned, struct find_t* entry) {
  if (!path || !std::strchr(path, '*')) return errno = ENOENT, 2;
  g.find_left = 70;
  return _dos_findnext(entry);
}
unsigned _dos_findnext(struct find_t* entry) {
  if (g.find_left <= 0) return errno = ENOENT, 18;
  std::memset(entry, 0, sizeof *entry);
  // Counting down first makes the numbers run from 69 to 0. Multiples of 7 are directories: 69
  // gives FILE0069.TXT with size 69000, 63 gives DIR0063, and after DIR0000 the search ends with
  // 18.
  --g.find_left;
  std::snprintf(entry->name, sizeof entry->name, g.find_left % 7 ? "FILE%04d.TXT" : "DIR%04d", g.find_left);
  entry->attrib = g.find_left % 7 ? _A_ARCH : _A_SUBDIR;
  entry->size = g.find_left * 1000;
  // DOS packs the date as years since 1980 from bit 9, the month from bit 5 and the day below; the
  // time has hours from bit 11 and minutes from bit 5.
  entry->wr_date = WORD((16 << 9) | (5 << 5) | 14);
  entry->wr_time = WORD((10 << 11) | (30 << 5));
  return 0;
}

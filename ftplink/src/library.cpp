// The library's data segment, its start (LIBMAIN) and end (WEP), and the
// session slots: FTPGETHANDLE and FTPRELEASEHANDLE.
#include <cstring>

#include "data_side.h"

// Hands out and takes back the numbered session records that the rest of the library works on. One
// global structure holds the slots and the settings made at load; a handle is simply a slot's
// index. LIBMAIN must run first, because the window class and the time-out come from what it
// stores. FTPGETHANDLE then fills a free slot with locked memory and a hidden window, and the
// lookups map a handle, socket, window or lookup task back to its record. Release and WEP both end
// in the same teardown.
FtpLibrary g_ftplink = {};

namespace {

const char kClassName[] = "FTPLINK.DLL";
const char kWindowTitle[] = "Vantrel FTP DLL";
const char kMakerWord[] = "BRACKMOORE";

bool RegisterHiddenClass() {
  WNDCLASS wc = {};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = FTPLINKWNDPROC;
  wc.hInstance = g_ftplink.instance;
  wc.lpszClassName = kClassName;
  return RegisterClass(&wc) != 0;
}

// The maker's own stack looks host names up asynchronously; any other stack
// gets the blocking lookup. The test is on an upper-cased copy.
void TestStackKind() {
  char description[WSADESCRIPTION_LEN + 2] = {};
  std::memcpy(description, g_ftplink.startup_data.szDescription, WSADESCRIPTION_LEN + 1);
  description[WSADESCRIPTION_LEN + 1] = '\0';
  AnsiUpper(description);
  // Either answer replaces the -1 set at load, so the test runs once, after the first successful
  // WSAStartup.
  g_ftplink.stack_kind = std::strstr(description, kMakerWord) ? 1 : 0;
}

void InitialiseRecord(FtpSession* s, HWND hidden) {
  std::memset(s, 0, sizeof *s);
  s->hidden_window = hidden;
  s->port = IPPORT_FTP;
  // Zero could be a real socket value, so the cleared record needs the invalid mark in both socket
  // fields.
  s->control_socket = INVALID_SOCKET;
  s->data_socket = INVALID_SOCKET;
  s->command_state = FTPCMD_NONE;
  CopyBounded(s->type_name, sizeof s->type_name, g_ftp_types[0].name);
  s->type_code = FTPTYPE_ASCII;
}

// Everything a session holds goes: the lookup, the sockets, the local file,
// the timer and the window; the stored secrets are wiped before the memory
// is given back.
void TearDownSession(int slot) {
  // Pointer and memory are checked separately, so a slot holding just one of them is still
  // emptied.
  FtpSession* s = g_ftplink.slots[slot];
  HGLOBAL memory = g_ftplink.slot_memory[slot];
  if (s) {
    CancelLookup(s);
    CancelLoginContinuation(s);
    ResetDataSide(s);
    CloseControlSocketNow(s);
    // The slot is still filled here, so messages sent while the window is destroyed can find their
    // session.
    if (s->hidden_window && IsWindow(s->hidden_window)) {
      KillTimer(s->hidden_window, s->hidden_window);
      DestroyWindow(s->hidden_window);
    }
    std::memset(s->password, 0, sizeof s->password);
    std::memset(s->account, 0, sizeof s->account);
    std::memset(s, 0, sizeof *s);
  }
  if (memory) {
    GlobalUnlock(memory);
    GlobalFree(memory);
  }
  g_ftplink.slots[slot] = nullptr;
  g_ftplink.slot_memory[slot] = 0;
  // Balances the WSAStartup made for this session, and comes last because the steps above still
  // use sockets.
  WSACleanup();
}

}  // namespace

namespace ftplink {

BOOL LIBMAIN(HINSTANCE instance, WORD, WORD, LPSTR) {
  g_ftplink = FtpLibrary{};
  g_ftplink.class_unregistered = 1;
  g_ftplink.stack_kind = -1;
  g_ftplink.requested_version[0] = 1;
  g_ftplink.requested_version[1] = 1;
  g_ftplink.instance = instance;
  // The setting is in seconds: the default 90 becomes 90000 ms.
  UINT seconds = GetPrivateProfileInt("VNFTP", "Timeout", 90, "vantrel.ini");
  g_ftplink.timeout_ms = DWORD(seconds) * 1000u;
  return TRUE;
}

int WEP(int) {
  for (int slot = 0; slot < FTP_MAX_SESSIONS; ++slot)
    if (g_ftplink.slots[slot] || g_ftplink.slot_memory[slot]) TearDownSession(slot);
  return 1;
}

}  // namespace ftplink

// Null for a number out of range or an empty slot. Slots are reused, so an old handle may name a
// newer session.
FtpSession* SessionFromHandle(FtpHandle h) {
  if (h < 0 || h >= FTP_MAX_SESSIONS) return nullptr;
  if (!g_ftplink.slots[h] || !g_ftplink.slot_memory[h]) return nullptr;
  return g_ftplink.slots[h];
}

FtpSession* SessionFromControlSocket(SOCKET sock) {
  // Sessions without a connection hold this same value, and would otherwise match.
  if (sock == INVALID_SOCKET) return nullptr;
  for (FtpSession* s : g_ftplink.slots)
    if (s && s->control_socket == sock) return s;
  return nullptr;
}

FtpSession* SessionFromDataSocket(SOCKET sock) {
  if (sock == INVALID_SOCKET) return nullptr;
  for (FtpSession* s : g_ftplink.slots)
    if (s && s->data_socket == sock) return s;
  return nullptr;
}

FtpSession* SessionFromWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (FtpSession* s : g_ftplink.slots)
    if (s && s->hidden_window == hwnd) return s;
  return nullptr;
}

FtpSession* SessionFromLookupTask(HANDLE task) {
  // An idle session's task is null too, so a null task must not reach the comparison.
  if (!task) return nullptr;
  for (FtpSession* s : g_ftplink.slots)
    if (s && s->lookup_task == task) return s;
  return nullptr;
}

BOOL FTPGETHANDLE(FtpHandle FAR* phandle) {
  if (!phandle) return FALSE;
  // A failed registration leaves the mark set, so the next call tries again.
  if (g_ftplink.class_unregistered) {
    if (!RegisterHiddenClass()) return FALSE;
    g_ftplink.class_unregistered = 0;
    for (int slot = 0; slot < FTP_MAX_SESSIONS; ++slot) {
      g_ftplink.slots[slot] = nullptr;
      g_ftplink.slot_memory[slot] = 0;
    }
  }

  WORD version = MAKEWORD(g_ftplink.requested_version[0], g_ftplink.requested_version[1]);
  // Winsock counts these calls: one per live session, so each failure exit below calls WSACleanup.
  if (WSAStartup(version, &g_ftplink.startup_data) != 0) return FALSE;
  if (g_ftplink.startup_data.wVersion != MAKEWORD(1, 1)) {
    WSACleanup();
    return FALSE;
  }
  if (g_ftplink.stack_kind == -1) TestStackKind();

  int slot = 0;
  while (slot < FTP_MAX_SESSIONS && g_ftplink.slot_memory[slot]) ++slot;
  if (slot == FTP_MAX_SESSIONS) {
    WSACleanup();
    return FALSE;
  }
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(FtpSession));
  // The memory stays locked until teardown, which keeps the pointer in the slot valid.
  FtpSession* s = memory ? static_cast<FtpSession*>(GlobalLock(memory)) : nullptr;
  if (!s) {
    if (memory) GlobalFree(memory);
    WSACleanup();
    return FALSE;
  }
  HWND hidden = CreateWindow(kClassName, kWindowTitle, WS_MINIMIZE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, g_ftplink.instance, nullptr);
  if (!hidden) {
    GlobalUnlock(memory);
    GlobalFree(memory);
    WSACleanup();
    return FALSE;
  }
  InitialiseRecord(s, hidden);
  // The slot is filled only after everything has succeeded, so a failed call leaves it free.
  g_ftplink.slots[slot] = s;
  g_ftplink.slot_memory[slot] = memory;
  *phandle = FtpHandle(slot);
  return TRUE;
}

BOOL FTPRELEASEHANDLE(FtpHandle h) {
  if (!SessionFromHandle(h)) return FALSE;
  TearDownSession(h);
  return TRUE;
}

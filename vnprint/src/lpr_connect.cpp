// Opening and ending the printer connection.
#include <cstring>

#include "afx/afxwin.h"
#include "lpr_engine.h"
#include "messages.h"
#include "progress_dialogs.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

namespace {

constexpr int kMaxAddresses = 10;
// This limit counts the connect calls over all addresses together, not for each one.
constexpr int kMaxConnectCalls = 99;
// The range 722 to 1023 has 302 ports, so 512 tries go through all of it at least once.
constexpr int kBindTries = 512;

void CloseConnectProgress() {
  if (CConnectProgressDlg* dlg = Engine().pConnectDlg) {
    // The shared pointer is cleared first, so nothing that runs while the window is destroyed can
    // reach it through the engine.
    Engine().pConnectDlg = nullptr;
    dlg->DestroyWindow();
  }
}

void Stage(const char* text) {
  if (CConnectProgressDlg* dlg = Engine().pConnectDlg) dlg->SetStage(text);
}

// Binds the socket to the next reserved port: 1022 down to 722, then 1023
// again; the counter keeps the last port used.
bool BindReservedPort(JobSettings& s, int* error) {
  EngineState& e = Engine();
  // Stepping before the first try keeps a new connection off the port the last one used. From 1023
  // the first try is 1022; from 722 the step gives 721, which the loop turns into 1023.
  --e.nSourcePort;
  for (int i = 0; i < kBindTries; ++i) {
    if (e.nSourcePort == 721) e.nSourcePort = 1023;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(e.nSourcePort);
    if (bind(s.hSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) return true;
    *error = WSAGetLastError();
    --e.nSourcePort;
  }
  return false;
}

}  // namespace

// Settings must exist before the call. TRUE means the socket is open and its notices go to the
// frame; FALSE comes after a message, except when the user stopped the attempt, which ends
// silently.
BOOL ConnectPrinter(BOOL bShowProgress) {
  JobSettings& s = *CurrentSettings();
  // A stop left over from an earlier job would otherwise end this attempt at once.
  s.bAbort = 0;
  if (!s.szHost[0]) {
    char text[200];
    LoadMessageText(IDS_NO_HOST, text, sizeof text);
    AfxMessageBox(text, MB_OK);
    return FALSE;
  }
  size_t length = std::strlen(s.szHost);
  // The empty host was turned away above, so length - 1 is a valid index. One trailing blank is
  // removed, in the settings themselves.
  if (s.szHost[length - 1] == ' ') s.szHost[length - 1] = '\0';
  if (bShowProgress && !Engine().pConnectDlg) Engine().pConnectDlg = CConnectProgressDlg::Open(CWnd::FromHandle(s.hFrameWnd));

  in_addr addresses[kMaxAddresses];
  int count = 0;
  // A dotted address needs no name lookup and gives a single candidate.
  unsigned long dotted = inet_addr(s.szHost);
  if (dotted != INADDR_NONE) {
    addresses[0].s_addr = uint32_t(dotted);
    count = 1;
  } else {
    Stage("Resolving Host Name...");
    hostent* entry = gethostbyname(s.szHost);
    if (!entry || s.bAbort) {
      // The flag is read before the window goes, so a lookup the user stopped is not reported as
      // an unknown host.
      bool stopped = s.bAbort != 0;
      CloseConnectProgress();
      if (!stopped) ShowMessage(IDS_HOST_NOT_FOUND, s.szHost);
      return FALSE;
    }
    // The host entry belongs to the socket library and may be overwritten by its next lookup, so
    // up to ten addresses are copied out.
    for (; count < kMaxAddresses && entry->h_addr_list[count]; ++count)
      std::memcpy(&addresses[count], entry->h_addr_list[count], sizeof(in_addr));
  }
  Stage("Trying to connect.");
  // Only the direct connection goes to port 35; LPD is port 515.
  const bool lpd = s.nProtocol != 1;
  const u_short port = htons(lpd ? 515 : 35);
  int calls = 0;
  for (int index = 0; index < count && calls < kMaxConnectCalls; ++index) {
    s.nConnState = CONN_CONNECTING;
    s.hSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (s.hSocket == INVALID_SOCKET) {
      int error = WSAGetLastError();
      CloseConnectProgress();
      ShowMessage(IDS_SOCKET_FAILED, long(error));
      s.nConnState = CONN_CLOSED;
      return FALSE;
    }
    int error = 0;
    // Only LPD needs a reserved source port; the direct connection leaves the choice to the
    // system.
    if (lpd && !BindReservedPort(s, &error)) {
      CloseConnectProgress();
      ShowMessage(IDS_BIND_FAILED, long(error));
      FinishConnection(s);
      return FALSE;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr = addresses[index];
    remote.sin_port = port;
    while (calls < kMaxConnectCalls) {
      if (s.bAbort) {
        FinishConnection(s);
        CloseConnectProgress();
        return FALSE;
      }
      ++calls;
      if (connect(s.hSocket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0) {
        s.nConnState = CONN_OPEN;
        // Notices are asked for only once the connection stands, so OnPrintNotify gets no connect
        // event. The call also makes the socket non-blocking, and sends from here on may be
        // refused for the moment.
        WSAAsyncSelect(s.hSocket, s.hFrameWnd, WM_PRINTNOTIFY, FD_READ | FD_WRITE | FD_CLOSE);
        Stage("Connected.");
        CloseConnectProgress();
        return TRUE;
      }
      // The error is fetched right after the connect, before another socket call can replace it.
      error = WSAGetLastError();
      if (s.bAbort) {
        FinishConnection(s);
        CloseConnectProgress();
        return FALSE;
      }
      // A connect still under way is tried again; a refusal or any other
      // error moves on to the next address.
      if (error != WSAEWOULDBLOCK && error != WSAEALREADY) break;
    }
    // The socket of this address goes; the next one gets its own.
    closesocket(s.hSocket);
    // With no handle and a closed state, the FinishConnection after the loop leaves the socket
    // part alone and does not close it twice.
    s.hSocket = INVALID_SOCKET;
    s.nConnState = CONN_CLOSED;
  }
  s.nConnState = CONN_CLOSED;
  CloseConnectProgress();
  ShowMessage(IDS_NO_CONNECTION, s.szHost);
  FinishConnection(s);
  return FALSE;
}

// Brings connection, file, buffer and run back to rest, whatever stage was reached; each part is
// tested first, so a second call finds nothing left to close. Pass runGoesOn after a job that
// succeeded, so that the remaining files still get their turn.
void FinishConnection(JobSettings& s, bool runGoesOn) {
  EngineState& e = Engine();
  if (s.nConnState != CONN_CLOSED) {
    if (s.nProtocol != 1 && s.hSocket != INVALID_SOCKET) {
      char zero = 0;
      send(s.hSocket, &zero, 1, 0);
    }
    if (s.hSocket != INVALID_SOCKET) closesocket(s.hSocket);
    s.hSocket = INVALID_SOCKET;
    s.nConnState = CONN_CLOSED;
  }
  if (s.pFile >= 0) {
    _close(s.pFile);
    s.pFile = -1;
  }
  s.nSendCount = 0;
  s.nSendOffset = 0;
  s.bLastChunk = 0;
  s.bConnectNeeded = 1;
  if (s.hFrameWnd) KillTimer(s.hFrameWnd, kTimerAnswer);
  // A job that failed or was stopped ends its run: no further file, no
  // pause timer, the drop given back and the progress window gone.
  if (!runGoesOn && (s.bBusy || e.nFileCount)) {
    if (s.hFrameWnd) KillTimer(s.hFrameWnd, kTimerNextFile);
    // Moving the index to the end makes the next block treat the run as over: stopped at 2 of 5,
    // it becomes 5 of 5 and the list is cleared.
    e.nFileIndex = e.nFileCount;
  }
  // This also holds after the last file of a successful run. The test of the count keeps a
  // connection outside any run from ending one.
  if (e.nFileIndex == e.nFileCount && e.nFileCount) {
    if (e.bDropMode && e.hDrop) DragFinish(e.hDrop);
    // DragFinish frees the drop's memory, so the handle must not be kept.
    e.hDrop = 0;
    e.bDropMode = false;
    e.runFiles.clear();
    e.nFileCount = e.nFileIndex = 0;
  }
  // Between two files the count is still set, so the progress window and the busy mark stay until
  // the run is over.
  if (s.bBusy && e.nFileCount == 0) {
    if (CPrintProgressDlg* dlg = e.pProgressDlg) {
      e.pProgressDlg = nullptr;
      dlg->DestroyWindow();
    }
    s.bBusy = 0;
  }
  // A queue or removal exchange keeps its state past the close; everything else starts again at
  // the receive-job command.
  if (s.nLpdState != LPD_QUEUE_STATUS && s.nLpdState != LPD_REMOVE) s.nLpdState = LPD_RECEIVE_JOB;
  e.nIconFrame = 0;
  if (s.hFrameWnd) InvalidateRect(s.hFrameWnd, nullptr, FALSE);
}

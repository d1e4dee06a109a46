// WM_PRINTNOTIFY: the socket's notices (and SEND_MORE, posted after each
// send) drive the exchanges; the answer timer ends a silent one.
#include "afx/afxwin.h"
#include "lpr_engine.h"
#include "messages.h"
#include "vnprint_ids.h"

void OnLpdReply(JobSettings& s, const char* reply, int length);
void OnQueueStatusData(JobSettings& s, bool closing);
void OnRemovalData(JobSettings& s, bool closing);
void OnQueueSilent(JobSettings& s);

namespace {

bool InJob(const JobSettings& s) { return s.nLpdState >= LPD_RECEIVE_JOB && s.nLpdState <= LPD_CONTROL_TEXT; }

// Reads a reply of a job; a connection the server closed or reset ends
// the job with its message.
void ReadJobReply(JobSettings& s) {
  char reply[256];
  int got = recv(s.hSocket, reply, sizeof reply, 0);
  if (got > 0) {
    OnLpdReply(s, reply, got);
    return;
  }
  if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return;
  // The server went away before the job was taken.
  int error = got == 0 ? 0 : WSAGetLastError();
  if (error == WSAECONNRESET) {
    char text[200];
    LoadMessageText(IDS_CONNECTION_RESET, text, sizeof text);
    AfxMessageBox(text, MB_OK);
  } else {
    ShowMessage(IDS_CLOSED_MID_JOB, s.szHost);
  }
  FinishConnection(s);
}

}  // namespace

LRESULT OnPrintNotify(WPARAM wParam, LPARAM lParam) {
  JobSettings* ps = CurrentSettings();
  if (!ps) return 1;
  JobSettings& s = *ps;
  // Notices of a socket already closed (or of another one) are stale.
  if (SOCKET(wParam) != s.hSocket || s.nConnState != CONN_OPEN) return 1;
  switch (LOWORD(lParam)) {
    case FD_READ:
      if (s.nLpdState == LPD_QUEUE_STATUS) OnQueueStatusData(s, false);
      else if (s.nLpdState == LPD_REMOVE) OnRemovalData(s, false);
      else if (InJob(s)) ReadJobReply(s);
      break;
    case FD_WRITE:
    case SEND_MORE:
      if (s.nSendCount) {
        if (!FlushSendBuffer(s)) FinishConnection(s);
      } else if (s.nLpdState == LPD_DATA && s.pFile >= 0) {
        if (!SendLpdData(s)) FinishConnection(s);
      }
      break;
    case FD_CLOSE:
      if (s.nLpdState == LPD_QUEUE_STATUS) OnQueueStatusData(s, true);
      else if (s.nLpdState == LPD_REMOVE) OnRemovalData(s, true);
      else if (InJob(s)) {
        // What the server sent before it closed comes first; a job still
        // open after that has lost its server.
        SOCKET socket = s.hSocket;
        ReadJobReply(s);
        if (s.hSocket == socket && s.nConnState == CONN_OPEN) ReadJobReply(s);
      }
      break;
    default:
      break;
  }
  return 1;
}

void ExpectAnswer(JobSettings& s) {
  if (s.hFrameWnd) SetTimer(s.hFrameWnd, kTimerAnswer, UINT(Engine().answerSeconds * 1000u), nullptr);
}

void AnswerCame(JobSettings& s) {
  if (s.hFrameWnd) KillTimer(s.hFrameWnd, kTimerAnswer);
}

void OnEngineTimer(UINT id) {
  JobSettings* ps = CurrentSettings();
  if (!ps) return;
  JobSettings& s = *ps;
  KillTimer(s.hFrameWnd, id);
  if (id == kTimerNextFile) {
    StartNextLpdFile();
    return;
  }
  if (id != kTimerAnswer || s.nConnState == CONN_CLOSED) return;
  if (s.nLpdState == LPD_QUEUE_STATUS || s.nLpdState == LPD_REMOVE) {
    OnQueueSilent(s);
    return;
  }
  ShowMessage(IDS_NO_ANSWER, s.szHost);
  FinishConnection(s);
}

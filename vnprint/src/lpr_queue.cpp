// The queue dialog's exchanges: the short queue state, read until the
// server closes and shown line by line, and the removal of jobs.
#include <cstdio>

#include "afx/afxwin.h"
#include "lpr_engine.h"
#include "messages.h"
#include "vnprint_ids.h"

namespace {
// Caps what OnRemovalData keeps of a reply; bytes beyond it are still read, then dropped.
constexpr size_t kRemovalReplyMax = 2048;

void EnableRemove(bool enable) {
  if (HWND button = Engine().hRemoveButton) EnableWindow(button, enable);
}

void AddQueueLine(const std::string& line) {
  if (HWND list = Engine().hQueueList) SendMessage(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
}

void ShowRemovalReply(JobSettings& s) {
  std::string& reply = Engine().removalReply;
  ShowMessage(IDS_REMOVE_REPLY, reply.c_str());
  reply.clear();
  EnableRemove(true);
  FinishConnection(s);
}
}  // namespace

void RequestQueueStatus() {
  JobSettings& s = *CurrentSettings();
  Engine().queueLines = QueueLineCutter();
  s.nLpdState = LPD_QUEUE_STATUS;
  char line[64];
  std::snprintf(line, sizeof line, "\x03%s\n", s.szQueue);
  // QueueSendByte appends at offset plus count, so both go back to 0 before a new command is
  // queued.
  s.nSendCount = 0;
  s.nSendOffset = 0;
  if (!QueueSendText(s, line) || !FlushSendBuffer(s)) FinishConnection(s);
}

// Queue-state bytes; the end of the reply comes with the server's close.
void OnQueueStatusData(JobSettings& s, bool closing) {
  char reply[512];
  for (;;) {
    int got = recv(s.hSocket, reply, sizeof reply, 0);
    if (got > 0) {
      Engine().queueLines.Feed(std::string_view(reply, size_t(got)), AddQueueLine);
      ExpectAnswer(s);
      // An ordinary notice takes one read and waits for the next; on the server's close the loop
      // goes on until recv has nothing left.
      if (!closing) return;
      continue;
    }
    if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && !closing) return;
    break;
  }
  FinishConnection(s);
  EnableRemove(true);
}

void OnRemovalData(JobSettings& s, bool closing) {
  char reply[256];
  std::string& text = Engine().removalReply;
  for (;;) {
    int got = recv(s.hSocket, reply, sizeof reply, 0);
    if (got > 0) {
      // A first byte of 1 is a refusal only while no text is held; later chunks may begin with any
      // byte.
      if (text.empty() && reply[0] == 1) {
        ShowMessage(IDS_JOB_REFUSED, s.szQueue);
        EnableRemove(true);
        FinishConnection(s);
        return;
      }
      // The inner min keeps the unsigned subtraction from wrapping. With 2000 characters held and
      // 256 received, 48 are appended.
      text.append(reply, std::min(size_t(got), kRemovalReplyMax - std::min(text.size(), kRemovalReplyMax)));
      ExpectAnswer(s);
      if (!closing) return;
      continue;
    }
    if (got == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && !closing) return;
    break;
  }
  ShowRemovalReply(s);
}

void OnQueueSilent(JobSettings& s) {
  // Silence after some text counts as the end of the removal reply, so it is shown instead of the
  // no-answer message.
  if (s.nLpdState == LPD_REMOVE && !Engine().removalReply.empty()) {
    ShowRemovalReply(s);
    return;
  }
  ShowMessage(IDS_NO_ANSWER, s.szHost);
  EnableRemove(true);
  FinishConnection(s);
}

void RequestJobRemoval(const char* job_number) {
  JobSettings& s = *CurrentSettings();
  if (!job_number || !job_number[0]) {
    char text[200];
    LoadMessageText(IDS_NO_JOB_NUMBER, text, sizeof text);
    AfxMessageBox(text, MB_OK);
    return;
  }
  if (s.nConnState != CONN_CLOSED) FinishConnection(s);
  // Stays off until an exit path of this exchange turns it on again, so the button cannot start a
  // second removal over this one.
  EnableRemove(false);
  if (!ConnectPrinter(FALSE)) {
    EnableRemove(true);
    return;
  }
  s.nLpdState = LPD_REMOVE;
  Engine().removalReply.clear();
  char job[40];
  CopyField(job, job_number);
  char line[160];
  // Queue "lp", user "ann" and job "12" give byte 5, then "lp ann 12" and a line feed.
  std::snprintf(line, sizeof line, "\x05%s %s %s\n", s.szQueue, s.szUser, job);
  s.nSendCount = 0;
  s.nSendOffset = 0;
  if (!QueueSendText(s, line) || !FlushSendBuffer(s)) {
    EnableRemove(true);
    FinishConnection(s);
  }
}

void EndQueueDialog() {
  JobSettings& s = *CurrentSettings();
  if (s.nConnState != CONN_CLOSED) FinishConnection(s);
  // With the handles zero, AddQueueLine and EnableRemove do nothing once the dialog has gone.
  Engine().hQueueList = 0;
  Engine().hRemoveButton = 0;
  s.nLpdState = LPD_RECEIVE_JOB;
}

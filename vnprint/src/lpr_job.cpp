// The LPD job of one file over its own connection: receive-job command,
// data file (subcommand, bytes, zero byte), control file (subcommand,
// text, zero byte), each step sent after the server acknowledged the one
// before with a single zero byte.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "afx/afxwin.h"
#include "direct_connection.h"
#include "lpr_engine.h"
#include "messages.h"
#include "progress_dialogs.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

namespace {

// The progress window follows the bytes queued; the minimized window's
// icon moves on with every change.
void ShowProgress() {
  EngineState& e = Engine();
  int percent = ProgressPercent(e.lTotal, e.lRemaining);
  if (CPrintProgressDlg* dlg = e.pProgressDlg) {
    if (dlg->Progress() == percent && percent != 0) return;
    dlg->SetProgress(percent);
  }
  AdvanceIconFrame();
}

// Opens the file and announces its data file.
BOOL StartDataFile(JobSettings& s) {
  EngineState& e = Engine();
  s.pFile = _open(RunFilePath(e.szFilePath).c_str(), _O_RDONLY | _O_BINARY);
  if (s.pFile < 0) {
    ShowMessage(IDS_NO_FILE, e.szFilePath);
    return FALSE;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CopyField(s.szDataName, DataNameBase(JobNumber(local), e.szLocalHost).c_str());
  int64_t count = _filelength(s.pFile);
  if (count < 0) count = 0;
  if (count > 0 && DropsTrailingCtrlZ(s.nLpdFormat)) {
    char last = 0;
    if (_lseek(s.pFile, -1, SEEK_END) >= 0 && _read(s.pFile, &last, 1) == 1 && last == 0x1A) --count;
  }
  e.lRemaining = e.lTotal = count;
  _lseek(s.pFile, 0, SEEK_SET);
  char line[64];
  std::snprintf(line, sizeof line, "\x03%lld d%s\n", static_cast<long long>(count), s.szDataName);
  s.nSendCount = 0;
  s.nSendOffset = 0;
  return QueueSendText(s, line) && FlushSendBuffer(s);
}

// The next chunk of the data file, at most 512 bytes, then the zero byte.
BOOL SendDataChunk(JobSettings& s) {
  EngineState& e = Engine();
  if (s.nSendCount) return FlushSendBuffer(s);
  if (s.pFile < 0) return TRUE;  // all sent: the acknowledgement is due
  if (s.bAbort) return FALSE;
  s.nSendOffset = 0;
  int64_t want = e.lRemaining < kSendChunk ? e.lRemaining : kSendChunk;
  if (want > 0) {
    int got = _read(s.pFile, s.sendBuf, unsigned(want));
    if (got <= 0) {  // the file is shorter than it was announced
      ShowMessage(IDS_NO_FILE, e.szFilePath);
      return FALSE;
    }
    s.nSendCount = short(got);
    e.lRemaining -= got;
  }
  ShowProgress();
  if (e.lRemaining == 0) {
    _close(s.pFile);
    s.pFile = -1;
    QueueSendByte(s, 0, TRUE);
  }
  return FlushSendBuffer(s);
}

bool IsAcknowledgement(const char* reply, int length) { return length == 1 && reply[0] == 0; }

// The server's own words of a refusal, when it sent any.
std::string RefusalText(const char* reply, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(reply[i]);
    if (c >= 0x20 && c != 0x7F) text += char(c);
    else if ((c == '\n' || c == '\t') && !text.empty()) text += ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void Refused(JobSettings& s, const char* reply, int length) {
  std::string text = RefusalText(reply, length);
  if (text.empty()) ShowMessage(IDS_JOB_REFUSED, s.szQueue);
  else ShowMessage(IDS_JOB_REFUSED_TEXT, {MessageArg(s.szQueue), MessageArg(text.c_str())});
  FinishConnection(s);
}

}  // namespace

BOOL SendLpdCommand(JobSettings& s) {
  EngineState& e = Engine();
  char line[600];
  switch (s.nLpdState) {
    case LPD_RECEIVE_JOB: {
      s.nSendCount = 0;
      s.nSendOffset = 0;
      if (gethostname(e.szLocalHost, sizeof e.szLocalHost) != 0) e.szLocalHost[0] = '\0';
      e.szLocalHost[sizeof e.szLocalHost - 1] = '\0';
      struct _stat status;
      if (_stat(RunFilePath(e.szFilePath).c_str(), &status) != 0) {
        ShowMessage(IDS_NO_FILE, e.szFilePath);
        return FALSE;
      }
      std::snprintf(line, sizeof line, "\x02%s\n", s.szQueue);
      return QueueSendText(s, line) && FlushSendBuffer(s);
    }
    case LPD_CONTROL_COMMAND:
      std::snprintf(line, sizeof line, "\x02%d c%s\n", int(std::strlen(s.szControl)), s.szDataName);
      return QueueSendText(s, line) && FlushSendBuffer(s);
    case LPD_CONTROL_TEXT:
      return QueueSendText(s, s.szControl) && QueueSendByte(s, 0, TRUE) && FlushSendBuffer(s);
    default:
      return TRUE;
  }
}

BOOL SendLpdData(JobSettings& s) {
  EngineState& e = Engine();
  switch (s.nLpdState) {
    case LPD_DATA_COMMAND:
      return StartDataFile(s);
    case LPD_DATA:
      return SendDataChunk(s);
    case LPD_CONTROL_LINES: {
      std::string text = ControlText(e.szLocalHost, s.szUser, e.szFilePath, s.nLpdFormat, s.szDataName);
      CopyField(s.szControl, text.c_str());
      s.nLpdState = LPD_CONTROL_COMMAND;
      return SendLpdCommand(s);
    }
    default:
      return TRUE;
  }
}

// A reply of the server during a job.
void OnLpdReply(JobSettings& s, const char* reply, int length) {
  AnswerCame(s);
  if (!IsAcknowledgement(reply, length)) {
    switch (s.nLpdState) {
      case LPD_RECEIVE_JOB:
      case LPD_DATA_COMMAND:
      case LPD_DATA:
      case LPD_CONTROL_COMMAND:
      case LPD_CONTROL_TEXT:
        Refused(s, reply, length);
        return;
      default:
        return;
    }
  }
  BOOL ok = TRUE;
  switch (s.nLpdState) {
    case LPD_RECEIVE_JOB:
      s.nLpdState = LPD_DATA_COMMAND;
      ok = SendLpdData(s);
      break;
    case LPD_DATA_COMMAND:
      s.nLpdState = LPD_DATA;
      ok = SendLpdData(s);
      break;
    case LPD_DATA:
      if (s.pFile >= 0 || s.nSendCount) return;
      s.nLpdState = LPD_CONTROL_LINES;
      ok = SendLpdData(s);
      break;
    case LPD_CONTROL_COMMAND:
      s.nLpdState = LPD_CONTROL_TEXT;
      ok = SendLpdCommand(s);
      break;
    case LPD_CONTROL_TEXT: {
      EngineState& e = Engine();
      FinishConnection(s, true);
      s.nLpdState = LPD_RECEIVE_JOB;
      if (e.nFileCount && e.nFileIndex < e.nFileCount) SetTimer(s.hFrameWnd, kTimerNextFile, kNextFileDelayMs, nullptr);
      return;
    }
    default:
      return;
  }
  if (!ok) FinishConnection(s);
}

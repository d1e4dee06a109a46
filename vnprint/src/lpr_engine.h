// The LPR job engine: the printer connection, the client side of the line
// printer protocol (one LPD job per file, a run of files paced by a timer),
// the queue-state and job-removal exchanges and the send buffer. All of it
// runs on the program's thread, driven by WM_PRINTNOTIFY notices of the
// socket and the frame's timers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control_file.h"
#include "job_settings.h"
#include "win/shellapi.h"

#define WM_PRINTNOTIFY (WM_USER + 1)
#define SEND_MORE 64

// The frame's timers: the pause between two files of a run, and the time a
// server may stay silent while an answer is due.
constexpr UINT kTimerNextFile = 1;
constexpr UINT kTimerAnswer = 2;
constexpr UINT kNextFileDelayMs = 2000;
constexpr UINT kDefaultAnswerSeconds = 60;

class CPrintProgressDlg;
class CConnectProgressDlg;

// Engine state of one program instance.
struct EngineState {
  WORD nSourcePort = 1023;
  char szLocalHost[60] = "";
  char szFilePath[260] = "";
  int64_t lRemaining = 0;
  int64_t lTotal = 0;
  int nFileIndex = 0;
  int nFileCount = 0;
  bool bDropMode = false;
  HDROP hDrop = 0;
  std::vector<std::string> runFiles;  // taken when the run starts
  CPrintProgressDlg* pProgressDlg = nullptr;
  CConnectProgressDlg* pConnectDlg = nullptr;
  int nIconFrame = 0;
  UINT answerSeconds = kDefaultAnswerSeconds;
  // The queue dialog's list and Remove button while it is open.
  HWND hQueueList = 0;
  HWND hRemoveButton = 0;
  QueueLineCutter queueLines;
  std::string removalReply;
};
EngineState& Engine();

// The frame's side, called by the engine.
void SetStatusText(const char* text);
void AdvanceIconFrame();

BOOL ConnectPrinter(BOOL bShowProgress);
void FinishConnection(JobSettings& s, bool runGoesOn = false);
BOOL SendLpdCommand(JobSettings& s);
BOOL SendLpdData(JobSettings& s);
BOOL QueueSendByte(JobSettings& s, BYTE b, BOOL bLast = FALSE);
BOOL QueueSendText(JobSettings& s, const std::string& text);
BOOL FlushSendBuffer(JobSettings& s);
LRESULT OnPrintNotify(WPARAM socket, LPARAM event);
void OnEngineTimer(UINT id);

// The print run: the files are the drop's when one is given, else the
// names given (the file pane's selection). False when nothing started.
bool StartPrintRun(const std::vector<std::string>& files, HDROP drop);
void StartNextLpdFile();
// The stop button of the print progress window: the job ends at once and no
// further file of the run starts.
void StopPrintRun();
bool PrintRunGoing();

void RequestQueueStatus();
void RequestJobRemoval(const char* job_number);
void EndQueueDialog();

// The answer time-out while a reply is due.
void ExpectAnswer(JobSettings& s);
void AnswerCame(JobSettings& s);

// A print run: the files chosen when it starts, one LPD job each, the next
// one two seconds after the last acknowledgement of the one before.
#include <cstring>

#include "afx/afxwin.h"
#include "win/dosrt.h"
#include "direct_connection.h"
#include "lpr_engine.h"
#include "messages.h"
#include "progress_dialogs.h"
#include "vnprint_ids.h"

namespace {
// One state per thread: Engine() called on another thread gives a different one.
thread_local EngineState engine_state;

const char* NameAndExtension(const char* path) {
  const char* name = path;
  // Cuts after the last separator: "C:\docs\a.txt" gives "a.txt", and "C:a.txt" does too.
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}
}  // namespace

EngineState& Engine() { return engine_state; }

bool PrintRunGoing() {
  const JobSettings* s = CurrentSettings();
  // A nonzero file count alone marks a run as going, even while bBusy is clear.
  return (s && s->bBusy) || engine_state.nFileCount != 0;
}

bool StartPrintRun(const std::vector<std::string>& files, HDROP drop) {
  JobSettings& s = *CurrentSettings();
  EngineState& e = Engine();
  if (PrintRunGoing() || s.nConnState != CONN_CLOSED) {
    if (drop) DragFinish(drop);
    return false;
  }
  if (files.empty()) {
    if (drop) DragFinish(drop);
    SetStatusText("No files selected for printing.");
    return false;
  }
  // The run's files are found in the directory current now, whatever the
  // panes show while it goes on.
  char directory[260] = "";
  Direct().runDirectory = _getcwd(directory, sizeof directory) ? directory : "";
  e.runFiles = files;
  // From here the handle is kept in the engine state; the two refusals above finish it themselves.
  e.hDrop = drop;
  e.bDropMode = drop != 0;
  e.nFileCount = int(files.size());
  e.nFileIndex = 0;
  if (!ConnectPrinter(TRUE)) {
    SetStatusText("Printer offline or out of paper");
    FinishConnection(s);
    return false;
  }
  s.bConnectNeeded = 0;
  s.bHeaderPending = 1;
  s.nLpdState = LPD_RECEIVE_JOB;
  if (s.nProtocol == 1) StartNextDirectFile();
  else StartNextLpdFile();
  return true;
}

void StartNextLpdFile() {
  JobSettings& s = *CurrentSettings();
  EngineState& e = Engine();
  if (s.nLpdState != LPD_RECEIVE_JOB || e.nFileCount == 0) return;
  // nFileIndex is the next file to start. With two files, 0 uses the connection StartPrintRun
  // made, 1 connects anew, and 2 ends the run.
  if (e.nFileIndex >= e.nFileCount) {
    FinishConnection(s, true);
    return;
  }
  if (e.nFileIndex == 0 && !e.pProgressDlg) e.pProgressDlg = CPrintProgressDlg::Open(CWnd::FromHandle(s.hFrameWnd));
  s.bBusy = 1;
  CopyField(e.szFilePath, e.runFiles[size_t(e.nFileIndex)].c_str());
  if (CPrintProgressDlg* dlg = e.pProgressDlg) {
    std::string text = std::string("Printing ") + NameAndExtension(e.szFilePath);
    dlg->SetFileText(text.c_str());
    dlg->SetProgress(0);
  }
  if (e.nFileIndex > 0 && !ConnectPrinter(FALSE)) {
    FinishConnection(s);
    return;
  }
  // Moved on before the command goes out, so the next call takes the following file; runFiles was
  // indexed with the old value above.
  ++e.nFileIndex;
  if (!SendLpdCommand(s)) FinishConnection(s);
}

void StopPrintRun() {
  JobSettings& s = *CurrentSettings();
  // Set first, so that QueueSendByte refuses further bytes from now on.
  s.bAbort = 1;
  FinishConnection(s);
}

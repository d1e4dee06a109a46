// A run over the direct connection: one connection for every file, the job
// header before the first, a form feed before each further one, the next
// file as soon as the one before has gone out.
#include "direct_connection.h"

#include <cstring>

#include "afx/afxwin.h"
#include "lpr_engine.h"
#include "messages.h"
#include "progress_dialogs.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

namespace {

constexpr int kLocalHostMax = 50;

// Gives the part after the last '\', '/' or ':', so both "c:\dos\a.txt" and "c:a.txt" give
// "a.txt". The result points into path and lives as long as it does.
const char* NameAndExtension(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

// Says nothing of the send buffer: OnDirectNotify asks only once nSendCount is 0.
bool FileDone(const JobSettings& s) { return s.pFile < 0 && Direct().pending.empty(); }

}  // namespace

std::string RunFilePath(const char* name) {
  const std::string& directory = Direct().runDirectory;
  // A name with a drive, or starting at the root, stays as it is. Others are joined: "a.txt" in
  // "c:\docs" gives "c:\docs\a.txt", and a directory "c:\" gets no second backslash.
  if (!name || !name[0] || std::strchr(name, ':') || name[0] == '\\' || directory.empty()) return name ? name : "";
  return directory + (directory.back() == '\\' ? "" : "\\") + name;
}

void StartNextDirectFile() {
  JobSettings& s = *CurrentSettings();
  EngineState& e = Engine();
  // OnDirectNotify sets this state again before it calls here for the next file; in another state
  // the call does nothing.
  if (s.nLpdState != LPD_RECEIVE_JOB || e.nFileCount == 0) return;
  if (e.nFileIndex >= e.nFileCount) {
    // The run is over: the connection goes, and with it the progress window.
    s.bBusy = 1;
    FinishConnection(s, true);
    return;
  }
  // Opened with the first file and kept for the rest of the run.
  if (e.nFileIndex == 0 && !e.pProgressDlg) e.pProgressDlg = CPrintProgressDlg::Open(CWnd::FromHandle(s.hFrameWnd));
  s.bBusy = 1;
  CopyField(e.szFilePath, e.runFiles[size_t(e.nFileIndex)].c_str());
  if (CPrintProgressDlg* dlg = e.pProgressDlg) {
    std::string text = std::string("Printing ") + NameAndExtension(e.szFilePath);
    dlg->SetFileText(text.c_str());
    dlg->SetProgress(0);
  }
  // Counted on before the start, so the index already names the next file when this one is done.
  ++e.nFileIndex;
  if (!StartDirectFile(s, e.szFilePath)) FinishConnection(s);
}

BOOL StartDirectFile(JobSettings& s, const char* path) {
  DirectState& d = Direct();
  s.nSendCount = 0;
  s.nSendOffset = 0;
  s.bLastChunk = 0;
  d.pending.clear();
  struct _stat status{};
  // Looked for before anything is queued, so a missing file sends neither header nor form feed.
  if (_stat(RunFilePath(path).c_str(), &status) != 0) {
    ShowMessage(IDS_NO_FILE, path);
    return FALSE;
  }
  char localHost[kLocalHostMax] = "";
  if (gethostname(localHost, sizeof localHost) != 0) localHost[0] = '\0';
  // gethostname need not terminate a name it had to cut.
  localHost[sizeof localHost - 1] = '\0';
  const bool plain = s.nMode == 2;
  std::string lead;
  // The flag is cleared once the header is built, so the files after it on this connection take
  // the form feed instead.
  if (s.bHeaderPending) {
    JobHeaderFields f;
    f.language = s.szLanguage;
    f.leftMargin = s.nLeftMargin;
    // Mode 2 prints without outlines and rules, whatever the settings say.
    f.outlines = plain ? "off" : s.szOutlines;
    f.rules = plain ? "off" : s.szRules;
    f.copies = s.nCopies;
    f.formWidth = s.nFormWidth;
    f.formLength = s.nFormLength;
    f.formsPerPage = s.nFormsPerPage;
    f.host = localHost;
    f.file = path;
    f.owner = s.szUser;
    lead = JobHeaderText(f);
    s.bHeaderPending = 0;
  } else {
    lead = "\f";
  }
  // Must come before BeginDirectFile, which queues the page header behind it.
  QueueDirectText(s, lead);
  if (!BeginDirectFile(s, path)) return FALSE;
  if (!FormatChunk(s)) return FALSE;
  if (!FlushSendBuffer(s)) return FALSE;
  s.bBusy = 1;
  return TRUE;
}

// Each notice moves the run one step: send what is left in the buffer, else go on to the next
// file, else format and send another chunk. The order of the tests matters, since a new chunk may
// be formatted only when the buffer is empty.
void OnDirectNotify(JobSettings& s, WORD event) {
  switch (event) {
    case FD_READ:
    case FD_CLOSE:
      // Nothing is ever read from the printer.
      s.nConnState = CONN_OPEN;
      return;
    case FD_WRITE:
    case SEND_MORE:
      break;
    default:
      return;
  }
  // Between files and after the run, late notices are ignored.
  if (!s.bBusy) return;
  if (s.bAbort) {
    FinishConnection(s);
    return;
  }
  if (s.nSendCount) {
    if (!FlushSendBuffer(s)) FinishConnection(s);
    return;
  }
  // The file is closed, nothing is pending and, by the test above, the buffer is empty.
  if (FileDone(s)) {
    s.bBusy = 0;
    s.nLpdState = LPD_RECEIVE_JOB;
    StartNextDirectFile();
    return;
  }
  if (!s.bLastChunk && !FormatChunk(s)) {
    FinishConnection(s);
    return;
  }
  // Nothing queued (a stop on the way) still needs the next notice.
  if (s.nSendCount == 0) {
    PostMessage(s.hFrameWnd, WM_PRINTNOTIFY, WPARAM(s.hSocket), MAKELPARAM(SEND_MORE, 0));
    return;
  }
  if (!FlushSendBuffer(s)) FinishConnection(s);
}

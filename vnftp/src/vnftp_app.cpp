/*
 * Starts VNFTP, does its idle work and shuts it down. InitInstance loads the resource library,
 * takes an FTPLINK handle and then opens a session file or creates a new session; the handle
 * reaches the document through Program(). While the program runs, OnIdle turns the document's
 * state into status texts, posted messages and the progress timer, and the menu commands work on
 * the same document. ExitInstance gives back the libraries, cursors and handle kept in Program().
 */
#include "vnftp_app.h"

#include <array>
#include <cstring>
#include <string>

#include "afx/afxres.h"
#include "common/profile_paths.h"
#include "main_frame.h"
#include "pane_views.h"
#include "program_state.h"
#include "session_doc.h"
#include "startup_rules.h"
#include "transfer_helpers.h"
#include "win/ctl3d.h"
#include "win/dosrt.h"
#include "win/shellapi.h"

#define ID_CHOOSE_SCRIPT 32813
#define ID_RUN_SCRIPT 32812
#define ID_EDIT_SCRIPT 32827
#define ID_RUN_AUTOMATICALLY 32814

BEGIN_MESSAGE_MAP(CVnftpApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_MRU_FILE1, OnRecentFile1)
ON_COMMAND(ID_FILE_MRU_FILE2, OnRecentFile2)
ON_COMMAND(ID_FILE_MRU_FILE3, OnRecentFile3)
ON_COMMAND(ID_FILE_MRU_FILE4, OnRecentFile4)
ON_COMMAND(ID_CHOOSE_SCRIPT, OnChooseScript)
ON_COMMAND(ID_RUN_SCRIPT, OnRunScript)
ON_COMMAND(ID_EDIT_SCRIPT, OnEditScript)
ON_COMMAND(ID_RUN_AUTOMATICALLY, OnRunAutomatically)
ON_UPDATE_COMMAND_UI(ID_RUN_SCRIPT, OnUpdateRunScript)
ON_UPDATE_COMMAND_UI(ID_RUN_AUTOMATICALLY, OnUpdateRunAutomatically)
END_MESSAGE_MAP()

namespace {

// The suite's profile paths, kept for the hosts list of the connect dialog.
thread_local ProfilePaths t_profile_paths;

int LoadFromResources(UINT id, LPSTR buffer, int size) { return AfxLoadString(id, buffer, UINT(size)); }

}  // namespace

CVnftpApp::CVnftpApp() : CWinApp(nullptr) {}

void StartSecondInstance(LPCSTR command_line) {
  char module[127] = "";
  GetModuleFileName(Program().instance, module, sizeof module);
  std::string line = std::string(module) + " " + (command_line ? command_line : "");
  // WinExec returns an error code below 32 when the program could not be started.
  if (WinExec(line.c_str(), SW_SHOW) < 32) AfxMessageBox(35, MB_OK);
}

void CVnftpApp::PruneRecentFileList() {
  std::array<std::string, 4> read;
  for (int i = 0; i < 4; ++i) {
    char key[8];
    wsprintf(key, "File%d", i + 1);
    read[size_t(i)] = static_cast<LPCSTR>(GetProfileString("Recent File List", key, ""));
  }
  RecentFiles pruned = PruneRecentFiles(read, [](const std::string& path) { return _access(path.c_str(), 0) == 0; });
  if (!pruned.changed) return;
  // All the keys are written, so that emptied places overwrite old entries: "a", a missing "b" and
  // "c" become "a", "c" and two empty strings.
  for (int i = 0; i < 4; ++i) {
    char key[8];
    wsprintf(key, "File%d", i + 1);
    WriteProfileString("Recent File List", key, pruned.entries[size_t(i)].c_str());
  }
}

BOOL CVnftpApp::InitInstance() {
  ProgramState& p = Program();
  if (!_getcwd(p.start_directory, sizeof p.start_directory)) p.start_directory[0] = 0;
  p.instance = m_hInstance;
  p.resources = LoadLibrary("vnftprc.dll");
  // Values below 32 are error codes of LoadLibrary. The message then comes from the program's own
  // resources, as the library that holds the others is not there.
  if (p.resources < 32) {
    char text[128] = "";
    LoadString(m_hInstance, 1, text, sizeof text);
    MessageBox(0, text, nullptr, MB_ICONHAND);
    return FALSE;
  }
  // From here on strings and dialogs are looked up in the resource library, so this must come
  // before the profile paths, the document template and the messages by number.
  AfxSetResourceHandle(p.resources);
  Ctl3dRegister(p.resources);
  Ctl3dAutoSubclass(p.resources);
  // FTPLINK, bound at start as the program's import.
  p.ftplink = LoadLibrary("FTPLINK");
  t_profile_paths = ReadProfilePaths(LoadFromResources);
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  // Must run before LoadStdProfileSettings, which reads the same entries for the menu.
  PruneRecentFileList();
  LoadStdProfileSettings();
  p.busy_cursor = LoadCursor(p.resources, MAKEINTRESOURCE(310));
  AddDocTemplate(new CSingleDocTemplate(2, RUNTIME_CLASS(CVnftpDoc), RUNTIME_CLASS(CSplitWnd1),
                                        RUNTIME_CLASS(CLocalView)));
  // Taken before a document is made, because ResetSession copies the handle into it.
  if (!FTPGETHANDLE(&p.handle)) {
    p.handle = -1;
    AfxMessageBox(59183, MB_OK);
    return FALSE;
  }
  CommandLine line = ParseCommandLine(m_lpCmdLine ? m_lpCmdLine : "");
  // Also true for "-", which sets both new_session and connect_at_once to 1.
  p.new_session = line.kind != CommandLine::kSessionFile;
  char untitled[64] = "";
  AfxLoadString(34, untitled, sizeof untitled);
  if (line.kind == CommandLine::kSessionFile) {
    // Set before the file is opened, since a document under construction copies the edit mode.
    p.edit_mode = line.edit_only ? 1 : 0;
    // A session file that cannot be opened ends this instance and starts another with an empty
    // command line.
    if (!OpenDocumentFile(line.file.c_str())) {
      StartSecondInstance("");
      return FALSE;
    }
  } else {
    OnFileNew();
    if (CVnftpDoc* doc = CurrentSession()) {
      // The document's constructor marks it modified; without this an untouched new session could
      // ask to be saved.
      doc->SetModifiedFlag(FALSE);
      doc->SetTitle(untitled);
    }
    p.connect_at_once = line.kind == CommandLine::kConnectAtOnce;
  }
  if (!m_pMainWnd) return FALSE;
  DragAcceptFiles(m_pMainWnd->m_hWnd, TRUE);
  p.split_cursor = LoadCursor(p.resources, MAKEINTRESOURCE(306));
  p.connect_before_script = 0;
  CVnftpDoc* doc = CurrentSession();
  if (p.new_session && doc) doc->SetTitle(untitled);
  if (doc && doc->m_hFtp < 0) {
    if (!FTPGETHANDLE(&doc->m_hFtp)) {
      doc->m_hFtp = -1;
      AfxMessageBox(59183, MB_OK);
      return FALSE;
    }
  }
  // Sent and not posted, so the command has been handled before InitInstance returns. It comes
  // last, when the window, the cursors and the handle are ready.
  if (p.connect_at_once) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
  return TRUE;
}

// The order matters: Ctl3dUnregister still gets the resource library's handle, and
// FTPRELEASEHANDLE needs FTPLINK loaded, so both libraries are freed after these calls. The tests
// allow for a start that failed partway.
int CVnftpApp::ExitInstance() {
  ProgramState& p = Program();
  Ctl3dUnregister(p.resources);
  if (p.busy_cursor) DestroyCursor(p.busy_cursor);
  if (p.split_cursor) DestroyCursor(p.split_cursor);
  p.busy_cursor = p.split_cursor = 0;
  if (p.handle >= 0) FTPRELEASEHANDLE(p.handle);
  p.handle = -1;
  if (p.ftplink >= 32) FreeLibrary(p.ftplink);
  p.ftplink = 0;
  if (p.resources > 32) FreeLibrary(p.resources);
  p.resources = 32;
  return CWinApp::ExitInstance();
}

void CVnftpApp::SessionIdleSteps() {
  CVnftpDoc* doc = CurrentSession();
  CSplitWnd1* frame = MainFrame();
  if (!doc || !frame || !frame->m_hWnd) return;
  if (doc->m_nDeferredMessage) {
    frame->m_wndToolBar.Invalidate();
    UINT message = doc->m_nDeferredMessage;
    // Cleared before the post, so the message goes out once and its handler is free to defer
    // another.
    doc->m_nDeferredMessage = 0;
    frame->PostMessage(message, doc->m_wNoticeParam, doc->m_lNoticeParam);
  }
  int state = doc->m_nState;
  // The idle text is shown after an operation has ended or while there is no connection, but the
  // state word returns to kStateIdle only when logged in.
  if (state == kStateFinished || state == kStateStopped || state == kStateGoOn || doc->m_nConnection == kNotConnected) {
    char idle[64] = "";
    AfxLoadString(AFX_IDS_IDLEMESSAGE, idle, sizeof idle);
    // The shown text is compared first, so the status bar is not repainted at each idle pass.
    if (frame->m_wndStatusBar.GetPaneText(0).Compare(idle) != 0) SetStatusText(idle);
    if (doc->m_nConnection == kLoggedIn) doc->m_nState = kStateIdle;
  }
  // Comes after the idle text, so the failure text is the one that stays when a connection has
  // failed and both apply.
  if (state == kStateFailed) ShowStatusString(59177);
  ProgramState& p = Program();
  // Idle time comes many times during one transfer; timer_running keeps it to a single timer,
  // which ticks twice a second.
  if ((state == kStateReceiving || state == kStateSending || state == kStateReceivingList) && !p.timer_running) {
    p.progress_timer = frame->SetTimer(1, 500);
    p.timer_running = 1;
  }
  // The ready flag marks the end of the operation: the timer stops and the second pane, which has
  // index 1, is emptied.
  if (doc->m_bReady && p.timer_running) {
    frame->KillTimer(1);
    p.timer_running = 0;
    frame->m_wndStatusBar.SetPaneText(1, "");
  }
}

BOOL CVnftpApp::OnIdle(LONG lCount) {
  BOOL more = CWinApp::OnIdle(lCount);
  // A count of 0 is the first pass after messages were handled, so the steps run once for each
  // quiet spell and not on the repeated passes.
  if (lCount == 0) SessionIdleSteps();
  return more;
}

namespace {

// The About box: picture 141 drawn over its face.
class CAboutDialog : public CDialog {
 public:
  CAboutDialog() : CDialog(100u, AfxGetApp()->m_pMainWnd) {}
  void OnPaint() {
    PAINTSTRUCT ps;
    // Called even when the picture cannot be loaded: BeginPaint validates the area, and without it
    // WM_PAINT would keep coming back.
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (HBITMAP picture = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(141))) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, picture);
      BITMAP info{};
      GetObject(picture, sizeof info, &info);
      StretchBlt(dc, 90, 10, 600, 380, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
      // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected
      // into a device context.
      SelectObject(mem, old);
      DeleteDC(mem);
      DeleteObject(picture);
    }
    EndPaint(m_hWnd, &ps);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

void CVnftpApp::OnAppAbout() {
  CAboutDialog about;
  about.DoModal();
}

void CVnftpApp::OnFileOpen() {
  // The session file dialog and the session files come later.
  _chdir(Program().start_directory);
  if (CVnftpDoc* doc = CurrentSession()) {
    doc->m_wNoticeParam = 0;
    doc->m_bEditMode = 0;
  }
}

void CVnftpApp::OpenRecent(int index) {
  // Back to the directory of the start, so that a relative path in the list does not depend on
  // where the session has moved since.
  _chdir(Program().start_directory);
  const CString& path = GetRecentFile(index);
  if (path.IsEmpty() || _access(path, 0) != 0) {
    CString text;
    AfxFormatString1(text, 59184, path);
    AfxMessageBox(text, MB_OK);
    return;
  }
  CVnftpDoc* doc = CurrentSession();
  // A live connection is left alone: the file opens in a second instance, and the state of this
  // one stays as it is.
  if (doc && doc->m_nConnection != kNotConnected) {
    StartSecondInstance(path);
    return;
  }
  Program().new_session = 0;
  Program().connect_before_script = 1;
  if (doc) {
    doc->m_bLayoutChanged = 0;
    doc->m_bEditMode = 0;
  }
  OpenDocumentFile(path);
}

// The menu counts from 1 and the list from 0, so File1 is entry 0.
void CVnftpApp::OnRecentFile1() { OpenRecent(0); }
void CVnftpApp::OnRecentFile2() { OpenRecent(1); }
void CVnftpApp::OnRecentFile3() { OpenRecent(2); }
void CVnftpApp::OnRecentFile4() { OpenRecent(3); }

// The script commands come with the command language.
void CVnftpApp::OnChooseScript() {}
void CVnftpApp::OnRunScript() {}
void CVnftpApp::OnEditScript() {}

void CVnftpApp::OnRunAutomatically() {
  if (CVnftpDoc* doc = CurrentSession()) doc->m_bAutoRun = !doc->m_bAutoRun;
}

void CVnftpApp::OnUpdateRunScript(CCmdUI* pCmdUI) {
  CVnftpDoc* doc = CurrentSession();
  // Grey without a document, during an operation or a batch, and as long as no script is set.
  pCmdUI->Enable(doc && doc->m_bReady && !doc->m_bBatch && !doc->m_strScript.IsEmpty());
}

void CVnftpApp::OnUpdateRunAutomatically(CCmdUI* pCmdUI) {
  CVnftpDoc* doc = CurrentSession();
  pCmdUI->SetCheck(doc && doc->m_bAutoRun);
}

/*
 * Starts and ends the program and decides which instance takes a connection or job file.
 * InitInstance loads the resource library first, since the profile's section, key and file names
 * are strings read through it, then starts Winsock, creates the document and frame, and applies
 * the command line. An instance holds one connection: once its settings have a host, further
 * connections and job files go to new instances through StartNewInstance. ExitInstance undoes the
 * start, also after one that failed halfway.
 */
#include "vnprint_app.h"

#include "command_line.h"
#include "connection_dialogs.h"
#include "dir_list_view.h"
#include "file_list_view.h"
#include "lpr_engine.h"
#include "messages.h"
#include "print_frame.h"
#include "print_hosts.h"
#include "vnprint_doc.h"
#include "vnprint_ids.h"
#include "afx/afxdlgs.h"
#include "win/ctl3d.h"
#include "win/dosrt.h"


BEGIN_MESSAGE_MAP(CVnprintApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnNewConnection)
ON_COMMAND(ID_FILE_OPEN, OnOpenJobFile)
END_MESSAGE_MAP()

namespace {
// One application object per thread, so JobFileDirectory answers for the instance whose thread
// calls it.
thread_local CVnprintApp theApp;

int VnprintWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(&theApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

const ModuleDescriptor kModule = {"VNPRINT", MODULE_PROGRAM, nullptr, nullptr, VnprintWinMain, nullptr, 0, nullptr};
WIN_MODULE(kModule)

CVnprintDoc* Document() {
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd);
  // Null when there is no frame yet or its active document is of another class; callers test for
  // it.
  return frame ? dynamic_cast<CVnprintDoc*>(frame->GetActiveDocument()) : nullptr;
}

void LoadLibraryString(UINT id, char* buffer, int size) { LoadMessageText(id, buffer, size); }
}  // namespace

CVnprintApp::CVnprintApp() : CWinApp(nullptr) {}

const char* JobFileDirectory() { return theApp.m_szJobDir; }

// Does nothing until the main window and its menu exist. The menu bar is redrawn at once so that
// the new state shows.
void CVnprintApp::GrayQueueStatus(bool gray) {
  if (!m_pMainWnd) return;
  HMENU menu = ::GetMenu(m_pMainWnd->m_hWnd);
  if (!menu) return;
  EnableMenuItem(menu, ID_QUEUE_STATUS, MF_BYCOMMAND | (gray ? MF_GRAYED : MF_ENABLED));
  DrawMenuBar(m_pMainWnd->m_hWnd);
  m_pMainWnd->UpdateWindow();
}

BOOL CVnprintApp::InitInstance() {
  m_hLibrary = LoadLibrary("vnprinrc.dll");
  // In the 16-bit convention a handle below 32 is an error code. The message then comes from the
  // program's own module, because the library that holds the other texts did not load.
  if (m_hLibrary < HINSTANCE(32)) {
    char text[256] = "";
    LoadString(m_hInstance, IDS_NO_LIBRARY, text, sizeof text);
    MessageBox(0, text, nullptr, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  AfxSetResourceHandle(m_hLibrary);
  SetMessageLibrary(m_hLibrary);
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  Ctl3dRegister(m_hInstance);
  Ctl3dAutoSubclass(m_hInstance);
  LoadStdProfileSettings();

  char section[64], hosts_key[64], job_key[64], file[128], timeout_key[64];
  LoadLibraryString(IDS_PROFILE_SECTION, section, sizeof section);
  LoadLibraryString(IDS_PROFILE_HOSTSDIR_KEY, hosts_key, sizeof hosts_key);
  LoadLibraryString(IDS_PROFILE_JOBDIR_KEY, job_key, sizeof job_key);
  LoadLibraryString(IDS_PROFILE_FILE, file, sizeof file);
  LoadLibraryString(IDS_PROFILE_TIMEOUT_KEY, timeout_key, sizeof timeout_key);
  GetPrivateProfileString(section, hosts_key, "", m_szHostsDir, 255, file);
  GetPrivateProfileString(section, job_key, "", m_szJobDir, 255, file);
  SetPrintHostsDirectory(m_szHostsDir);
  UINT seconds = GetPrivateProfileInt(section, timeout_key, kDefaultAnswerSeconds, file);
  // A timeout of 0 in the profile counts as not set and gives the default, just like a missing
  // key.
  Engine().answerSeconds = seconds ? seconds : kDefaultAnswerSeconds;

  WSADATA data;
  if (WSAStartup(0x0101, &data) != 0) {
    AfxMessageBox("winsock failed", MB_OK);
    return FALSE;
  }
  // Remembered so that ExitInstance calls WSACleanup only after a WSAStartup that succeeded.
  m_bSocketsStarted = true;
  AddDocTemplate(new CSingleDocTemplate(IDR_VNPRINT, RUNTIME_CLASS(CVnprintDoc), RUNTIME_CLASS(CPrintFrame),
                                        RUNTIME_CLASS(CDirListView)));
  GetModuleFileName(m_hInstance, m_szModulePath, sizeof m_szModulePath);
  // Creates the document, whose constructor makes its settings current; CurrentSettings is
  // therefore asked only after this.
  OnFileNew();
  if (!m_pMainWnd) return FALSE;
  JobSettings* s = CurrentSettings();
  if (!s) return FALSE;
  s->hFrameWnd = m_pMainWnd->m_hWnd;

  PrintCommandLine line = ParseCommandLine(m_lpCmdLine);
  // A refused line leaves the settings as they are and the program goes on without a printer.
  if (line.refused) {
    ShowMessage(IDS_BAD_COMMAND_LINE);
  } else if (line.connection) {
    s->nProtocol = line.protocol;
    CopyField(s->szHost, line.host.c_str());
    CopyField(s->szUser, line.user.c_str());
    // The connection exists in no job file yet, so the document counts as changed and closing
    // offers to save it.
    if (CVnprintDoc* doc = Document()) doc->SetModifiedFlag(TRUE);
    if (s->nProtocol == 1) GrayQueueStatus(true);
  } else {
    for (size_t i = 0; i < line.jobFiles.size(); ++i) {
      // The first job file opens here and each later one in an instance of its own: with A.PR and
      // B.PR, A.PR is opened here and B.PR is passed on.
      if (i == 0) OpenDocumentFile(line.jobFiles[i].c_str());
      else StartNewInstance(line.jobFiles[i].c_str());
      if (CurrentSettings() && CurrentSettings()->nProtocol == 1) GrayQueueStatus(true);
    }
  }
  if (CurrentSettings()) CurrentSettings()->hFrameWnd = m_pMainWnd->m_hWnd;
  DragAcceptFiles(m_pMainWnd->m_hWnd, TRUE);
  return TRUE;
}

int CVnprintApp::ExitInstance() {
  if (m_hLibrary >= HINSTANCE(32)) FreeLibrary(m_hLibrary);
  m_hLibrary = 0;
  SetMessageLibrary(0);
  if (m_bSocketsStarted) WSACleanup();
  m_bSocketsStarted = false;
  Ctl3dUnregister(m_hInstance);
  ClosePrintHostsFile();
  SetPrintHostsDirectory("");
  return CWinApp::ExitInstance();
}

void CVnprintApp::StartNewInstance(const char* arguments) {
  std::string line = std::string(m_szModulePath) + " " + arguments;
  WinExec(line.c_str(), SW_SHOW);
}

void CVnprintApp::OnOpenJobFile() {
  // The dialog may move through drives and directories: they come back.
  int drive = _getdrive();
  char directory[260] = "";
  _getcwd(directory, sizeof directory);
  CFileDialog dialog(TRUE, nullptr, "*.pr", OFN_HIDEREADONLY, kJobFileFilter, m_pMainWnd);
  if (m_szJobDir[0]) dialog.m_ofn.lpstrInitialDir = m_szJobDir;
  bool chosen = dialog.DoModal() == IDOK;
  // The path is taken from the dialog before the drive and directory are put back, and is used
  // after that.
  CString path = dialog.GetPathName();
  _chdrive(drive);
  _chdir(directory);
  if (chosen) {
    JobSettings* s = CurrentSettings();
    // An empty host means that this instance is still free and can take the job file itself.
    if (s && !s->szHost[0]) {
      OpenDocumentFile(path);
      if (CurrentSettings() && CurrentSettings()->nProtocol == 1) GrayQueueStatus(true);
    } else {
      StartNewInstance(path);
    }
  }
  RefreshPanes();
}

void CVnprintApp::OnNewConnection() {
  CNewConnectionDlg dialog(m_pMainWnd);
  if (dialog.DoModal() != IDOK) return;
  JobSettings* s = CurrentSettings();
  if (!s) return;
  if (!s->szHost[0]) {
    // This instance has no printer yet: it takes this one.
    CopyField(s->szHost, static_cast<LPCSTR>(dialog.m_strHost), size_t(dialog.m_strHost.GetLength()));
    CopyField(s->szUser, static_cast<LPCSTR>(dialog.m_strUser), size_t(dialog.m_strUser.GetLength()));
    if (CVnprintDoc* doc = Document()) doc->SetModifiedFlag(TRUE);
    // Anything but 1 is stored as 0, a negative choice included.
    s->nProtocol = short(dialog.m_nProtocol == 1 ? 1 : 0);
    GrayQueueStatus(s->nProtocol == 1);
    return;
  }
  // With a printer already set here, a negative protocol starts an instance without arguments, so
  // it comes up with no connection.
  if (dialog.m_nProtocol < 0) {
    StartNewInstance("");
    return;
  }
  // Built in the form the command line is read in: protocol, host, user, such as "1 printer7 ann".
  std::string arguments = std::string(dialog.m_nProtocol == 1 ? "1 " : "0 ") +
                          static_cast<LPCSTR>(dialog.m_strHost) + " " + static_cast<LPCSTR>(dialog.m_strUser);
  StartNewInstance(arguments.c_str());
}

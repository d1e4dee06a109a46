/*
 * Brings the FTP server up, keeps its look-out windows supplied with engine sessions, and takes it
 * all down again. InitInstance loads the engine and the resource library, finds vnftpd.ini, shows
 * the main frame, starts the engine and then makes the look-outs, marked -1 for no session. OnIdle
 * replaces those marks with session handles, and ExitInstance gives the handles back before it
 * shuts the engine down. m_bEngineStarted keeps both idle supply and cleanup from calling an
 * engine that never started.
 */
#include "vnftpd_app.h"

#include "afx/afxmdi.h"
#include "client_view.h"
#include "ftpdlink.h"
#include "main_frame.h"
#include "resource_ids.h"
#include "vnftpd_ini.h"
#include "win/ctl3d.h"
#include "win/dosrt.h"

BEGIN_MESSAGE_MAP(CVnftpdApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
END_MESSAGE_MAP()

CVnftpdApp* VnftpdApp() { return static_cast<CVnftpdApp*>(AfxGetApp()); }

namespace {

BOOL Stop(LPCSTR text) {
  AfxMessageBox(text, MB_OK | MB_ICONSTOP);
  return FALSE;
}

}  // namespace

BOOL CVnftpdApp::InitInstance() {
  // The engine is the program's import library: held while the program
  // runs, so that it starts in this session and ends with the program.
  m_hEngine = LoadLibrary("FTPDLINK");
  // LoadLibrary in 16-bit Windows reports failure as an error code below 32, so a test against
  // zero would take an error for a handle.
  if (m_hEngine < 32) return Stop("Fail to initialize Windows Sockets");
  m_hResourceLibrary = LoadLibrary("vnftpdrc.dll");
  if (m_hResourceLibrary < 32) {
    char text[256] = "";
    LoadString(m_hInstance, IDS_NO_RESOURCE_LIBRARY, text, sizeof text);
    return Stop(text);
  }
  if (m_hPrevInstance) return Stop("FTP server is already running");

  char directory[256] = "";
  GetPrivateProfileString("PELMOR", "DEFPATH", "", directory, sizeof directory, "VANTREL.INI");
  m_profilePath = std::string(directory) + "\\vnftpd.ini";
  // The trial open catches an unreadable file here, because ReadMinimizeFlag and ReadUserNames
  // ignore the failure and would carry on with 0 and an empty list.
  int probe = _open(m_profilePath.c_str(), _O_RDONLY | _O_BINARY);
  if (probe < 0) return Stop("Cannot read initialization file!");
  _close(probe);
  m_minimize = ReadMinimizeFlag(m_profilePath);

  Ctl3dRegister(m_hInstance);
  Ctl3dAutoSubclass(m_hInstance);
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  LoadStdProfileSettings();

  AddDocTemplate(new CMultiDocTemplate(IDR_SESSION, RUNTIME_CLASS(CVnftpdDoc), RUNTIME_CLASS(CMDIChildWnd),
                                       RUNTIME_CLASS(CClientVW)));

  // The frame's class takes the program's own icon (see its
  // PreCreateWindow); every other resource comes from the library.
  CMainFrame* frame = new CMainFrame;
  AfxSetResourceHandle(m_hResourceLibrary);
  // A frame whose window was made and then failed has deleted itself.
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  m_pMainWnd = frame;
  frame->ShowWindow(m_nCmdShow);
  frame->UpdateWindow();
  if (m_minimize) frame->ShowWindow(SW_MINIMIZE);

  if (!SERVERSTARTUP()) return Stop("Fail to initialize Windows Sockets");
  m_bEngineStarted = TRUE;

  // The loop number is also the child window's identifier, 0 to 2; the hidden list box takes 3.
  for (int i = 0; i < 3; ++i) {
    m_lookouts[size_t(i)] = std::make_unique<CLookoutWnd>();
    if (!m_lookouts[size_t(i)]->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 0, 0, frame->m_hWnd,
                                         HMENU(i)))
      return Stop("Can not create look-out windows");
    m_lookouts[size_t(i)]->m_session = -1;
  }
  m_hUserList = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 0, 0, frame->m_hWnd, HMENU(3),
                             m_hInstance, nullptr);
  if (!m_hUserList) return FALSE;
  ReadUserNames();
  return TRUE;
}

void CVnftpdApp::OnFileNew() {
  CWinApp::OnFileNew();
  CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  if (CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr) child->ShowWindow(SW_MINIMIZE);
}

// Empties the list first, so a second call after the accounts change does not double the names.
// LBS_SORT orders them, so a position in the list is not a position in the file.
void CVnftpdApp::ReadUserNames() {
  SendMessage(m_hUserList, LB_RESETCONTENT, 0, 0);
  VnftpdIni ini;
  ReadVnftpdIni(m_profilePath, &ini);
  for (const CUserRecord& user : ini.users)
    SendMessage(m_hUserList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(user.name.c_str()));
}

void CVnftpdApp::ToggleMinimize() {
  m_minimize = !m_minimize;
  WriteMinimizeFlag(m_profilePath, m_minimize);
}

BOOL CVnftpdApp::OnIdle(LONG lCount) {
  BOOL more = CWinApp::OnIdle(lCount);
  CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  if (frame) frame->SetStatusText(frame->m_nService ? "Service ON" : "Service OFF");
  if (m_bEngineStarted) {
    for (auto& lookout : m_lookouts) {
      if (!lookout || !lookout->m_hWnd || lookout->m_session != -1) continue;
      FtpdSessionHandle handle = GETSESSIONHANDLE();
      // A negative handle means no session can be had now. The remaining look-outs stay at -1 and
      // are tried again at a later idle call.
      if (handle < 0) break;
      lookout->m_session = handle;
      SETSESSIONWINDOW(handle, lookout->m_hWnd);
      SETCOMMANDNOTIFYMSG(handle, WM_FTPDNOTIFY);
    }
  }
  return more;
}

int CVnftpdApp::ExitInstance() {
  if (m_hResourceLibrary >= 32) FreeLibrary(m_hResourceLibrary);
  m_hResourceLibrary = 0;
  Ctl3dUnregister(m_hInstance);
  // Sessions go back while the engine still runs; its library is freed last, since
  // RELEASESESSIONHANDLE and SERVERCLEANUP are calls into it.
  for (auto& lookout : m_lookouts) {
    if (lookout && lookout->m_session >= 0) RELEASESESSIONHANDLE(lookout->m_session);
    if (lookout) lookout->m_session = -1;
  }
  if (m_bEngineStarted) SERVERCLEANUP();
  m_bEngineStarted = FALSE;
  int code = CWinApp::ExitInstance();
  if (m_hEngine >= 32) FreeLibrary(m_hEngine);
  m_hEngine = 0;
  return code;
}

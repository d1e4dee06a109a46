/*
 * Starts the program, holds its one application object and takes it down again. InitInstance loads
 * the resource library first, since the later texts and windows come from it, then fills the
 * engine, checks the printer driver, creates the frame and only then starts listening, when the
 * engine has its window and callback. While the program runs, idle passes poll the engine and
 * queue changes redraw the view.
 */
#include "vnlprs_app.h"

#include "about_dialog.h"
#include "lprs_doc.h"
#include "lprs_settings.h"
#include "lprs_view.h"
#include "main_frame.h"
#include "vnlprs_ids.h"
#include "win/ctl3d.h"

namespace {

// Each thread has its own object, so VnlprsApp() gives the running application only on the thread
// that started it.
thread_local CVnlprsApp theApp;

int VnlprsWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(&theApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

const ModuleDescriptor kModule = {"VNLPRS", MODULE_PROGRAM, nullptr, nullptr, VnlprsWinMain, nullptr, 0, nullptr};
WIN_MODULE(kModule)

constexpr char kDevice[] = "Epson FX-80";

}  // namespace

CVnlprsApp* VnlprsApp() { return &theApp; }

std::string LibraryString(UINT id) {
  char text[256] = "";
  LoadString(theApp.m_hLibrary, id, text, sizeof text);
  return text;
}

BEGIN_MESSAGE_MAP(CVnlprsApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
ON_COMMAND(ID_HELP_SEARCH, OnHelpSearch)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CVnlprsApp::CVnlprsApp() : CWinApp(nullptr) {}

BOOL CVnlprsApp::InitInstance() {
  m_hLibrary = LoadLibrary("vnlprsrc.dll");
  // Values below 32 are error codes, not handles. The library's texts cannot be had then, so the
  // message comes from the program's own module.
  if (m_hLibrary < HINSTANCE(32)) {
    char text[256] = "";
    LoadString(m_hInstance, IDS_NO_LIBRARY, text, sizeof text);
    MessageBox(0, text, nullptr, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  std::string title = LibraryString(IDS_TITLE);
  // The search relies on the frame being given this same title at the end of the start.
  if (m_hPrevInstance || (!title.empty() && FindWindow(nullptr, title.c_str()))) {
    MessageBox(0, LibraryString(IDS_ALREADY_RUNNING).c_str(), nullptr, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // Must come before OnFileNew, which builds the frame from resources.
  AfxSetResourceHandle(m_hLibrary);
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));

  m_strIniPath = InstallDirectory() + m_pszExeName + ".ini";
  ResetEngine(m_engine);
  ReadSettings(m_engine, m_strIniPath);

  // The spool directory stays where the program started, whatever
  // directory a dialog moves to later.
  char current[260] = "";
  if (!_getcwd(current, sizeof current)) current[0] = '\0';
  std::string spool = current;
  if (spool.empty() || spool.back() != '\\') spool += '\\';
  spool += "spool\\";
  CopyField(m_engine.szSpoolDir, sizeof m_engine.szSpoolDir, spool);
  EnsureSpoolDirectory(m_engine);

  // Opened only to see that the driver is there; print jobs create their own device context.
  HDC check = CreateDC("raw", kDevice, "LPT1:", nullptr);
  if (!check) {
    char text[128];
    wsprintf(text, "Please use Print Manager to install %s printer driver", kDevice);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  DeleteDC(check);

  m_bCtl3d = Ctl3dRegister(m_hInstance);
  Ctl3dAutoSubclass(m_hInstance);
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CLprsDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(ClprsView)));
  OnFileNew();
  if (!m_pMainWnd) return FALSE;
  HWND frame = m_pMainWnd->m_hWnd;
  m_engine.hwndMain = frame;
  m_engine.onQueueChanged = [this] { RefreshView(); };

  if (!::SetTimer(frame, 1, 1000, nullptr)) AfxMessageBox("Failed to set timer", MB_OK);
  ::MoveWindow(frame, 0, 0, 400, 200, TRUE);
  if (!StartListening(m_engine, m_hInstance)) {
    AfxMessageBox("Couldn't initialize Windows Socket!", MB_OK | MB_ICONSTOP);
    ::DestroyWindow(frame);
    return FALSE;
  }
  ::SetWindowText(frame, title.c_str());
  RefreshView();
  return TRUE;
}

// Also runs after a refused start, so each part is released only if it was set up.
int CVnlprsApp::ExitInstance() {
  if (m_bCtl3d) Ctl3dUnregister(m_hInstance);
  m_bCtl3d = false;
  // The frame and its view are gone: the jobs still queued go unseen.
  m_engine.onQueueChanged = nullptr;
  m_engine.hwndMain = 0;
  StopEngine(m_engine);
  if (m_hLibrary >= HINSTANCE(32)) FreeLibrary(m_hLibrary);
  m_hLibrary = 0;
  return CWinApp::ExitInstance();
}

BOOL CVnlprsApp::OnIdle(LONG lCount) {
  // Only the base class decides whether more idle passes follow; polling does not ask for them.
  BOOL more = CWinApp::OnIdle(lCount);
  PollEngine(m_engine);
  return more;
}

void CVnlprsApp::RefreshView() {
  // Does nothing while there is no frame or its active view is not a ClprsView.
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  ClprsView* view = frame ? dynamic_cast<ClprsView*>(frame->GetActiveView()) : nullptr;
  if (view) view->Refresh(m_engine);
}

void CVnlprsApp::OnAppAbout() {
  CAboutDlg about(m_hLibrary);
  about.DoModal();
}

void CVnlprsApp::OnHelpContents() { WinHelp(0x18006, HELP_CONTEXT); }

void CVnlprsApp::OnHelpSearch() { WinHelp(0x18008, HELP_CONTEXT); }

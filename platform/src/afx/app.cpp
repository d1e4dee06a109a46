// CWinApp: the task's application object, start-up and the message loop
// with its idle step.
#include "afx/afxres.h"
#include "afx/afxwnd.h"
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCSTR lpszAppName) {
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
  }
  // The task's first application object is its own; AfxWinMain names it
  // again in any case.
  AfxTaskState& state = AfxGetTaskState();
  if (!state.pApp) state.pApp = this;
}

CWinApp::~CWinApp() {
  AfxTaskState& state = AfxGetTaskState();
  if (state.pApp == this) AfxDeleteDocTemplates();
  if (state.pApp == this) state.pApp = nullptr;
}

void CWinApp::SetInstanceData(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  AfxTaskState& state = AfxGetTaskState();
  state.pApp = this;
  state.hInstance = hInstance;
  state.hResource = hInstance;
  m_hInstance = hInstance;
  m_hPrevInstance = hPrevInstance;
  m_lpCmdLine = lpCmdLine;
  m_nCmdShow = nCmdShow;

  // The module name is the file name of the module's path without its
  // extension ("C:\VANTREL\VNFTP.EXE" gives VNFTP).
  char path[260];
  int n = GetModuleFileName(hInstance, path, sizeof path);
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  }
  CString name(path + start, n - start);
  int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  m_strExeName = name;
  m_pszExeName = m_strExeName;
  if (!m_pszHelpFilePath) {
    // The help file sits beside the module: its path with ".HLP".
    CString help(path, n);
    int helpDot = help.ReverseFind('.');
    if (helpDot > start) help = help.Left(helpDot);
    m_strHelpFilePath = help + ".HLP";
    m_pszHelpFilePath = m_strHelpFilePath;
  }
  if (!m_pszProfileName) {
    m_strProfileName = m_strExeName + ".INI";
    m_pszProfileName = m_strProfileName;
  }
  if (!m_pszAppName) {
    if (!m_strAppName.LoadString(AFX_IDS_APP_TITLE)) m_strAppName = m_strExeName;
    m_pszAppName = m_strAppName;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return static_cast<short>(m_msgCur.wParam);
}

// The message's window and its parents, then the main window, may take
// the message first (accelerators, dialog keys).
BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (pWnd && pWnd == m_pMainWnd) return FALSE;
  }
  return m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->PreTranslateMessage(pMsg);
}

BOOL CWinApp::PumpMessage() {
  if (!GetMessage(&m_msgCur, 0, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    TranslateMessage(&m_msgCur);
    DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    AfxRunIdleUpdate();
    return TRUE;
  }
  if (lCount == 1) AfxDeleteTempObjects();
  return FALSE;
}

// The idle step runs only while the queue is empty, its count starting at
// 0 again after every message; when it has nothing left to do the loop
// waits in GetMessage.
int CWinApp::Run() {
  MSG peek;
  for (;;) {
    LONG lIdleCount = 0;
    while (!PeekMessage(&peek, 0, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) break;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
    } while (PeekMessage(&peek, 0, 0, 0, PM_NOREMOVE));
  }
}

// The box belongs to the main window (or the popup it last had active), so
// the program's windows wait for the answer.
int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
  HWND owner = m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd) ? ::GetLastActivePopup(m_pMainWnd->m_hWnd) : 0;
  if (owner && !::IsWindowEnabled(owner)) owner = 0;
  return MessageBox(owner, lpszPrompt, m_pszAppName ? m_pszAppName : "", nType);
}

int AfxWinMain(CWinApp* pApp, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  if (!pApp) return -1;
  pApp->SetInstanceData(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
  if (!hPrevInstance && !pApp->InitApplication()) return -1;
  // A start-up that failed still releases what it took, and ends the task
  // with -1 whatever ExitInstance returns.
  if (!pApp->InitInstance()) {
    pApp->ExitInstance();
    return -1;
  }
  return pApp->Run();
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  CWinApp* app = AfxGetApp();
  if (app) return app->DoMessageBox(lpszText ? lpszText : "", nType, nIDHelp);
  return MessageBox(0, lpszText ? lpszText : "", "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

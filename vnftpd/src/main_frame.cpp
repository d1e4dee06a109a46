/*
 * Builds the frame with its status bar and answers the menu. The service flag and the
 * application's minimize flag are flipped by their commands, and the update handlers set the check
 * marks from them, so no command touches the menu itself.
 */
#include "main_frame.h"

#include "about_dlg.h"
#include "resource_ids.h"
#include "user_setup_dlg.h"
#include "vnftpd_app.h"

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_SERVICE_ON, OnServiceOn)
ON_UPDATE_COMMAND_UI(ID_SERVICE_ON, OnUpdateServiceOn)
ON_COMMAND(ID_SERVICE_INFO, OnServiceInfo)
ON_COMMAND(ID_USER_SETUP, OnUserSetup)
ON_COMMAND(ID_MINIMIZE_ON_OPEN, OnMinimizeOnOpen)
ON_UPDATE_COMMAND_UI(ID_MINIMIZE_ON_OPEN, OnUpdateMinimizeOnOpen)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

namespace {

// A separator in first place is the bar's text pane, which SetStatusText writes as pane 0.
const UINT kIndicators[] = {ID_SEPARATOR};

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The icon comes from the program itself, before the resource library
  // becomes the source of everything else.
  cs.lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(0, IDC_ARROW), 0,
                                     LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)));
  return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  // Returning -1 makes the creation of the whole frame fail.
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 1)) return -1;
  // Lays the frame out again, now with the status bar in place.
  RecalcLayout();
  return 0;
}

void CMainFrame::SetStatusText(LPCSTR text) {
  // Without a window the bar has no pane to compare or set.
  if (!m_wndStatusBar.m_hWnd) return;
  if (m_wndStatusBar.GetPaneText(0) != text) m_wndStatusBar.SetPaneText(0, text);
}

void CMainFrame::OnServiceOn() {
  m_nService = !m_nService;
  // The engine gets the flag after the flip: from 1 the first command sends 0.
  SETSERVICEFLAG(m_nService);
}

void CMainFrame::OnUpdateServiceOn(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nService ? 1 : 0); }

void CMainFrame::OnServiceInfo() {
  CDialog dialog(IDD_SERVICE_INFO, this);
  dialog.DoModal();
}

void CMainFrame::OnUserSetup() {
  CUserSetupDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnMinimizeOnOpen() { VnftpdApp()->ToggleMinimize(); }

void CMainFrame::OnUpdateMinimizeOnOpen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(VnftpdApp()->m_minimize ? 1 : 0); }

void CMainFrame::OnAppAbout() {
  CAboutDlg dialog(this);
  dialog.DoModal();
}

// CWinApp's help: WinHelp of the program's help file and the framework's
// help commands.
#include "afx/afxres.h"
#include "afx/afxwnd.h"
#include "afx_internal.h"

void CWinApp::WinHelp(DWORD dwData, UINT nCmd) {
  HWND hWnd = m_pMainWnd ? m_pMainWnd->m_hWnd : 0;
  if (!::WinHelp(hWnd, m_pszHelpFilePath ? m_pszHelpFilePath : "", nCmd, dwData))
    AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }
void CWinApp::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }
void CWinApp::OnHelp() { WinHelp(0, HELP_INDEX); }

void CWinApp::OnContextHelp() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) AfxGetTaskState().bHelpMode = TRUE;
}

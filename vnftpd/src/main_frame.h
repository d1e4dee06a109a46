// The main window of VNFTPD: its menu commands (service on and off, User
// Setup, minimize on open, the session windows, About) and the status line
// that says whether the service is on.
//
// The frame stands in for the framework's MDI frame until that is there:
// session windows are its own child windows, and a one-pane status line
// of its own stands in for the status bar.
#pragma once

#include "afx/afxwin.h"

class CMainFrame : public CFrameWnd {
 public:
  int m_nService = 1;  // the service flag
  HWND m_hStatus = 0;  // the status line

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  // The status pane's text, set only when it changes.
  void SetStatusText(LPCSTR text);

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnServiceOn();
  void OnUpdateServiceOn(CCmdUI* pCmdUI);
  void OnServiceInfo();
  void OnUserSetup();
  void OnMinimizeOnOpen();
  void OnUpdateMinimizeOnOpen(CCmdUI* pCmdUI);
  void OnFileNew();
  void OnAppAbout();
  void OnWindowCascade();
  void OnWindowTile();
  void OnWindowArrange();

 private:
  DECLARE_MESSAGE_MAP()
};

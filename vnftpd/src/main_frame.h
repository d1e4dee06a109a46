// The main window of VNFTPD, an MDI frame: its menu commands (service on
// and off, User Setup, minimize on open, About), the session windows in
// its MDI client, and the status bar whose one pane says whether the
// service is on.
#pragma once

#include "afx/afxext.h"
#include "afx/afxmdi.h"
#include "afx/afxwin.h"

class CMainFrame : public CMDIFrameWnd {
 public:
  int m_nService = 1;  // the service flag
  CStatusBar m_wndStatusBar;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The status pane's text, set only when it changes.
  void SetStatusText(LPCSTR text);

  int OnCreate(LPCREATESTRUCT lpcs);
  void OnServiceOn();
  void OnUpdateServiceOn(CCmdUI* pCmdUI);
  void OnServiceInfo();
  void OnUserSetup();
  void OnMinimizeOnOpen();
  void OnUpdateMinimizeOnOpen(CCmdUI* pCmdUI);
  void OnAppAbout();

 private:
  DECLARE_MESSAGE_MAP()
};

// CVnlprsApp: VNLPRS's start (resource library, one instance only, the
// settings, the spool directory, the printer check, the frame and the LPD
// listener), the engine's poll from the idle step, and its end. The
// engine's tables and the job chosen in the list are the application's.
#pragma once

#include <string>

#include "afx/afxwin.h"
#include "lpd_engine.h"

class CVnlprsApp : public CWinApp {
 public:
  CVnlprsApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;

  // Shows the printers and jobs again in the view.
  void RefreshView();

  void OnAppAbout();
  void OnHelpContents();
  void OnHelpSearch();

  LpdEngine m_engine;
  HINSTANCE m_hLibrary = 0;
  std::string m_strIniPath;  // VNLPRS.ini in the installation directory
  int m_nSelPrinter = -1;    // the job line chosen in the list
  int m_nSelSpool = -1;

 private:
  bool m_bCtl3d = false;
  DECLARE_MESSAGE_MAP()
};

CVnlprsApp* VnlprsApp();
// A text of the resource library (empty when it lacks the id).
std::string LibraryString(UINT id);

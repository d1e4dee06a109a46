// VNFTPD, the FTP server program: the application object holds the
// resource library, the path of vnftpd.ini, the minimize flag, the three
// look-out windows that answer clients until they have logged in, the
// hidden list of account names and the names logged in now. Its idle step
// keeps every look-out holding a reserved slot of the engine.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "afx/afxwin.h"
#include "login_decisions.h"
#include "lookout_wnd.h"

constexpr UINT WM_FTPDNOTIFY = WM_USER + 10;

class CVnftpdApp : public CWinApp {
 public:
  CVnftpdApp() : CWinApp("FTP Server") {}
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;

  HINSTANCE m_hResourceLibrary = 0;
  std::string m_profilePath;  // vnftpd.ini
  int m_minimize = 0;
  std::array<std::unique_ptr<CLookoutWnd>, 3> m_lookouts;
  HWND m_hUserList = 0;  // hidden sorted list box of the account names
  LoggedInNames m_loggedIn;
  CLookoutWnd* m_pCurrentLookout = nullptr;  // the look-out whose client gets a session window

  // File New: a session window for the current look-out's client,
  // minimized.
  void OnFileNew();

  // Fills the user-name list from vnftpd.ini.
  void ReadUserNames();
  // Toggles the minimize flag and writes it into vnftpd.ini in place.
  void ToggleMinimize();

 private:
  BOOL m_bEngineStarted = FALSE;
  DECLARE_MESSAGE_MAP()
  HINSTANCE m_hEngine = 0;
};

CVnftpdApp* VnftpdApp();

// CVnftpApp: VNFTP's application object. It loads the resource library,
// binds FTPLINK and takes its handle, reads the command line, opens the
// single session through a single-document template, posts the session's
// deferred message and keeps the status bar and the progress timer in step
// with the session state at idle time, and owns the process-wide commands.
#pragma once

#include "afx/afxwin.h"

class CVnftpApp : public CWinApp {
 public:
  CVnftpApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;

  void OnAppAbout();
  void OnFileOpen();
  void OnRecentFile1();
  void OnRecentFile2();
  void OnRecentFile3();
  void OnRecentFile4();
  void OnChooseScript();
  void OnRunScript();
  void OnEditScript();
  void OnRunAutomatically();
  void OnUpdateRunScript(CCmdUI* pCmdUI);
  void OnUpdateRunAutomatically(CCmdUI* pCmdUI);

  // The idle steps of the session (also run once by commands).
  void SessionIdleSteps();

 private:
  void OpenRecent(int index);
  void PruneRecentFileList();
  DECLARE_MESSAGE_MAP()
};

// Starts the program again with this command line; message 35 when it
// cannot be started.
void StartSecondInstance(LPCSTR command_line);

// CVnprintApp: VNPRINT's start (resource library, profile, Windows
// Sockets, the document and its frame, the command line), further
// instances for further connections and job files, and its exit.
#pragma once

#include "afx/afxwin.h"

// The directory the job-file dialogs start in (from the profile).
const char* JobFileDirectory();
// The filter of the job-file dialogs.
constexpr const char* kJobFileFilter = "VNPrint Files(*.pr)||";

class CVnprintApp : public CWinApp {
 public:
  CVnprintApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

  void OnNewConnection();
  void OnOpenJobFile();
  // Starts another instance of the program with these arguments.
  void StartNewInstance(const char* arguments);

  HINSTANCE m_hLibrary = 0;
  char m_szHostsDir[256] = "";
  char m_szJobDir[256] = "";
  char m_szModulePath[128] = "";
  bool m_bSocketsStarted = false;

 private:
  void GrayQueueStatus(bool gray);
  DECLARE_MESSAGE_MAP()
};

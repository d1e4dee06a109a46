// A framework program module for the host program's test: its first
// instance moves its resource handle and starts a second instance, which
// checks that the framework's state it sees is its own and reports back;
// the first then checks its own state is untouched. Exit status 0 when
// everything held.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afx/afxwin.h"

namespace {

constexpr UINT kSecondReport = WM_USER + 1;
constexpr HINSTANCE kMovedResources = 0x1234;

class CHostCheckApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    if (m_hPrevInstance) return ReportAsSecond();
    if (std::strcmp(m_lpCmdLine, "alpha") != 0) return FALSE;
    AfxSetResourceHandle(kMovedResources);
    char line[64];
    std::snprintf(line, sizeof line, "AFXHOST second %u", GetCurrentTask());
    return WinExec(line, SW_SHOW) >= 32;
  }

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->hwnd == 0 && pMsg->message == kSecondReport) {
      bool mine = AfxGetApp() == this && AfxGetResourceHandle() == kMovedResources;
      PostQuitMessage(pMsg->wParam ? (mine ? 0 : 4) : 3);
      return TRUE;
    }
    return FALSE;
  }

 private:
  BOOL ReportAsSecond() {
    const char* task = std::strchr(m_lpCmdLine, ' ');
    if (!task) return FALSE;
    bool own = AfxGetApp() == this && AfxGetInstanceHandle() == m_hInstance &&
               AfxGetResourceHandle() == m_hInstance && std::strcmp(m_pszProfileName, "AFXHOST.INI") == 0;
    PostAppMessage(static_cast<HTASK>(std::atoi(task + 1)), kSecondReport, own ? 1 : 0, 0);
    return FALSE;
  }
};

thread_local CHostCheckApp theApp;

int HostCheckWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  int result = AfxWinMain(&theApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
  return hPrevInstance ? 0 : result;
}

const ModuleDescriptor kAfxHost = {"AFXHOST", MODULE_PROGRAM, nullptr, nullptr, HostCheckWinMain, nullptr, 0, nullptr};
WIN_MODULE(kAfxHost)

}  // namespace

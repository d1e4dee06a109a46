// DRVSHOW: a window with the drive combo box dropped, for a look at it on a
// real screen (win --display DRVSHOW PATH). Once the list has been shown it
// saves the screen with SaveScreenBitmap at the host path PATH and ends.
#include <string>

#include "common/drive_combo.h"

namespace {

constexpr UINT kShowTimer = 1;

class CShowWnd : public CWnd {
 public:
  explicit CShowWnd(std::string path) : path_(std::move(path)) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kShowTimer) {
      KillTimer(kShowTimer);
      win16::SaveScreenBitmap(path_.c_str());
      DestroyWindow();
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  CDriveCombo combo;

 private:
  std::string path_;
};

class CShowApp : public CWinApp {
 public:
  CShowApp() : CWinApp("Drives") {}
  BOOL InitInstance() override {
    LoadDriveItemBitmaps(m_hInstance, &bitmaps_);
    UseDriveItemBitmaps(&bitmaps_);
    window_ = new CShowWnd(m_lpCmdLine);
    if (!window_->CreateEx(0, AFX_WND_CLASS, "Drives", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 320, 220, 0, 0))
      return FALSE;
    m_pMainWnd = window_;
    if (!window_->combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST |
                                   CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               CRect(10, 10, 250, 170), window_, 102))
      return FALSE;
    window_->combo.FillDrives();
    window_->combo.SetFocus();
    window_->combo.ShowDropDown(TRUE);
    window_->SetTimer(kShowTimer, 300);
    return TRUE;
  }
  int ExitInstance() override {
    UseDriveItemBitmaps(nullptr);
    FreeDriveItemBitmaps(&bitmaps_);
    delete window_;
    return CWinApp::ExitInstance();
  }

 private:
  DriveItemBitmaps bitmaps_;
  CShowWnd* window_ = nullptr;
};

thread_local CShowApp theShowApp;

int ShowWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(&theShowApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

const ModuleDescriptor kShowModule = {"DRVSHOW", MODULE_PROGRAM, nullptr, nullptr, ShowWinMain, nullptr, 0, nullptr};
WIN_MODULE(kShowModule)

}  // namespace

// VNFTPD's entry: the application object of each instance and WinMain.
#include "vnftpd_app.h"

namespace {

thread_local CVnftpdApp theApp;

int VnftpdWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(&theApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

extern const ModuleDescriptor kModule;
const ModuleDescriptor kModule = {"VNFTPD", MODULE_PROGRAM, nullptr, nullptr, VnftpdWinMain, nullptr, 0, nullptr};
WIN_MODULE(kModule)

}  // namespace

// VNFTP's entry: the application object of the instance and the module.
#include "vnftp_app.h"

namespace {

thread_local CVnftpApp theApp;

int VnftpWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(&theApp, hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

const ModuleDescriptor kVnftpModule = {"VNFTP", MODULE_PROGRAM, nullptr, nullptr, VnftpWinMain, nullptr, 0, nullptr};
WIN_MODULE(kVnftpModule)

}  // namespace

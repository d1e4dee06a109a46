// OTHERNET.DRV: a second network driver for the tests of the chained
// driver. Each call of its WNetConnectDialog and WNetDeviceMode is written
// to OTHERNET.INI [calls] with its arguments.
#include "windows.h"

namespace {

BOOL LibMain(HINSTANCE, WORD, WORD, LPSTR) { return TRUE; }
int Wep(int) { return 1; }

WORD WNetConnectDialog(HWND window, WORD type) {
  char text[32];
  wsprintf(text, "%u,%u", unsigned(window), unsigned(type));
  WritePrivateProfileString("calls", "WNetConnectDialog", text, "OTHERNET.INI");
  return WN_SUCCESS;
}

WORD WNetDeviceMode(HWND window) {
  char text[16];
  wsprintf(text, "%u", unsigned(window));
  WritePrivateProfileString("calls", "WNetDeviceMode", text, "OTHERNET.INI");
  return WN_SUCCESS;
}

const ExportEntry kExports[] = {
    {1, "WNetConnectDialog", reinterpret_cast<FARPROC>(&WNetConnectDialog)},
    {2, "WNetDeviceMode", reinterpret_cast<FARPROC>(&WNetDeviceMode)},
};
const ModuleDescriptor kModule = {"OTHERNET", MODULE_DRIVER, &LibMain, &Wep, nullptr, kExports, 2, nullptr};
WIN_MODULE(kModule)

}  // namespace

// Loading and calling the chained network driver.
#include "chained_driver.h"

#include "windows.h"

namespace {

constexpr int kFileNameSize = 260;

HINSTANCE chained = 0;  // the driver's data: 0 = none

}  // namespace

void LoadChainedDriver() {
  char file[kFileNameSize];
  GetPrivateProfileString("boot", "kvlothernet", "", file, sizeof file, "SYSTEM.INI");
  // A repeated call keeps the driver already loaded, so one FreeLibrary balances one LoadLibrary.
  if (!file[0] || chained) return;
  HINSTANCE loaded = LoadLibrary(file);
  // Error codes never reach chained, so its non-zero value is a module handle.
  if (loaded > 32) chained = loaded;
}

bool ChainedDriverLoaded() { return chained != 0; }

void FreeChainedDriver() {
  if (chained) FreeLibrary(chained);
  // Zeroing makes a second free do nothing and later calls return 0.
  chained = 0;
}

int CallOtherConnectDialog(HWND window, WORD type) {
  if (!chained) return 0;
  auto dialog = reinterpret_cast<WORD (*)(HWND, WORD)>(GetProcAddress(chained, "WNetConnectDialog"));
  if (!dialog) return 0;
  // The dialog's own result is dropped: 1 comes back even if it reports failure.
  dialog(window, type);
  return 1;
}

int CallOtherDeviceMode(HWND window) {
  if (!chained) return 0;
  // Looked up on each call, so no function pointer outlives FreeChainedDriver.
  auto device_mode = reinterpret_cast<WORD (*)(HWND)>(GetProcAddress(chained, "WNetDeviceMode"));
  if (!device_mode) return 0;
  device_mode(window);
  return 1;
}

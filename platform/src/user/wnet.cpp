// USER's network calls: each goes to the network driver's export of the same
// function by ordinal. The driver is the module that SYSTEM.INI [boot]
// network.drv names; Windows loads it at start, so a session whose driver
// is not loaded yet loads it at the first call and keeps it to the end.
#include "win/kernel.h"
#include "win/wnet.h"

namespace {

FARPROC DriverExport(WORD ordinal) {
  char name[128];
  GetPrivateProfileString("boot", "network.drv", "", name, sizeof name, "SYSTEM.INI");
  if (!name[0]) return nullptr;
  HINSTANCE driver = GetModuleHandle(name);
  if (!driver) {
    driver = LoadLibrary(name);
    if (driver < 32) return nullptr;
  }
  return GetProcAddress(driver, MAKEINTRESOURCE(ordinal));
}

template <typename Proc>
Proc Export(WORD ordinal) {
  return reinterpret_cast<Proc>(DriverExport(ordinal));
}

}  // namespace

UINT WNetGetConnection(LPSTR lpLocalName, LPSTR lpRemoteName, UINT* cbRemoteName) {
  auto proc = Export<WORD (*)(LPSTR, LPSTR, WORD*)>(WNET_ORDINAL_GETCONNECTION);
  return proc ? proc(lpLocalName, lpRemoteName, cbRemoteName) : WN_NOT_SUPPORTED;
}

UINT WNetAddConnection(LPSTR lpNetPath, LPSTR lpPassword, LPSTR lpLocalName) {
  auto proc = Export<WORD (*)(LPSTR, LPSTR, LPSTR)>(WNET_ORDINAL_ADDCONNECTION);
  return proc ? proc(lpNetPath, lpPassword, lpLocalName) : WN_NOT_SUPPORTED;
}

UINT WNetCancelConnection(LPSTR lpName, BOOL fForce) {
  auto proc = Export<WORD (*)(LPSTR, BOOL)>(WNET_ORDINAL_CANCELCONNECTION);
  return proc ? proc(lpName, fForce) : WN_NOT_SUPPORTED;
}

UINT WNetGetUser(LPSTR lpUser, UINT* nBufferSize) {
  auto proc = Export<WORD (*)(LPSTR, WORD*)>(WNET_ORDINAL_GETUSER);
  return proc ? proc(lpUser, nBufferSize) : WN_NOT_SUPPORTED;
}

WORD WNetGetCaps(WORD nIndex) {
  auto proc = Export<WORD (*)(WORD)>(WNET_ORDINAL_GETCAPS);
  return proc ? proc(nIndex) : 0;
}

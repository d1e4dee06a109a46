// KVLNET, the network driver: its library entry, which checks for a network
// and for the outside devices, reads its settings, restores the LPR ports
// and loads the chained driver; its exit procedure, which ends the NFS
// connections and writes its settings back; and its exports by ordinal.
#include <string>
#include <vector>

#include "chained_driver.h"
#include "connection_fields.h"
#include "driver_settings.h"
#include "driver_strings.h"
#include "host_lookup.h"
#include "lpd_probe.h"
#include "lpr_connect.h"
#include "lpr_options.h"
#include "lpr_spool.h"
#include "nfs_connect.h"
#include "nfs_device.h"
#include "port_jobs.h"
#include "win/dos.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/winsock.h"
#include "wnet_exports.h"

namespace {

constexpr WORD kLprDeviceId = 0x3408;

// The profile file's name, loaded at start: the exit procedure runs when the
// driver's resources are gone.
char profile_file[256];  // the driver's data

// INT 2Ah AX=00FFh: AH stays 0 without a network.
bool NetworkInstalled() {
  DOSREGS r{};
  r.AX = 0x00FF;
  Int2A(&r);
  return r.AH() != 0;
}

// INT 2Fh AX=1684h: a device's entry point, 0 when the device is absent.
DWORD DeviceEntry(WORD device_id) {
  DOSREGS r{};
  r.AX = 0x1684;
  r.BX = device_id;
  Int2F(&r);
  return DWORD(r.ES) << 16 | r.DI;
}

bool SocketsWork() {
  WSADATA data;
  if (WSAStartup(0x0101, &data) != 0) {
    MessageBox(0, "WINSOCK.DLL initialization failed", "ERROR", MB_OK);
    return false;
  }
  WSACleanup();
  return true;
}

BOOL Initialise(bool lpr_device) {
  if (!SocketsWork()) return FALSE;
  FindNfsDevice();
  // Neither device: nothing to drive (the warning dialog comes with the
  // dialog manager).
  if (!NfsDevicePresent() && !lpr_device) return FALSE;
  LoadDriverString(kIdsProfileFile, profile_file, sizeof profile_file);
  DriverSettings& settings = TheDriverSettings();
  settings = ReadDriverSettings(profile_file);
  // The user name setting is also the current user name of connections.
  ConnectionFields& fields = CurrentConnectionFields();
  lstrcpyn(fields.user, settings.user_name, sizeof fields.user);
  return TRUE;
}

BOOL LibEntry(HINSTANCE instance, WORD, WORD, LPSTR) {
  SetDriverInstance(instance);
  profile_file[0] = 0;
  ClearPortJobs();
  ResetSpoolCounter();
  ResetProbeSourcePort();
  ClearConnectionFields();
  TheDriverSettings() = DriverSettings{};
  LoadSpoolBase();
  if (!NetworkInstalled()) return FALSE;
  bool lpr_device = DeviceEntry(kLprDeviceId) != 0;
  BOOL loaded = Initialise(lpr_device);
  RestoreLprPorts(lpr_device);
  LoadChainedDriver();
  return loaded;
}

// Every NFS connection ends; LPR redirections stay: they end with Windows.
int WEP(int) {
  std::vector<std::string> locals;
  ForEachNfsConnection([&](const NfsRequest& r) {
    locals.emplace_back(r.local);
    return true;
  });
  for (std::string& local : locals) WNETCANCELCONNECTION(local.data(), TRUE);
  if (profile_file[0]) WriteExitSettings(TheDriverSettings(), profile_file);
  CloseHostsFile();
  FreeChainedDriver();
  return 1;
}

template <typename F>
FARPROC Proc(F f) {
  return reinterpret_cast<FARPROC>(f);
}

const ExportEntry kExports[] = {
    {1, "WNETOPENJOB", Proc(&WNETOPENJOB)},
    {2, "WNETCLOSEJOB", Proc(&WNETCLOSEJOB)},
    {3, "WNETABORTJOB", Proc(&WNETABORTJOB)},
    {4, "WNETHOLDJOB", Proc(&WNETHOLDJOB)},
    {5, "WNETRELEASEJOB", Proc(&WNETRELEASEJOB)},
    {6, "WNETCANCELJOB", Proc(&WNETCANCELJOB)},
    {7, "WNETSETJOBCOPIES", Proc(&WNETSETJOBCOPIES)},
    {8, "WNETWATCHQUEUE", Proc(&WNETWATCHQUEUE)},
    {9, "WNETUNWATCHQUEUE", Proc(&WNETUNWATCHQUEUE)},
    {10, "WNETLOCKQUEUEDATA", Proc(&WNETLOCKQUEUEDATA)},
    {11, "WNETUNLOCKQUEUEDATA", Proc(&WNETUNLOCKQUEUEDATA)},
    {12, "WNETGETCONNECTION", Proc(&WNETGETCONNECTION)},
    {13, "WNETGETCAPS", Proc(&WNETGETCAPS)},
    {16, "WNETGETUSER", Proc(&WNETGETUSER)},
    {17, "WNETADDCONNECTION", Proc(&WNETADDCONNECTION)},
    {18, "WNETCANCELCONNECTION", Proc(&WNETCANCELCONNECTION)},
    {19, "WNETGETERROR", Proc(&WNETGETERROR)},
    {20, "WNETGETERRORTEXT", Proc(&WNETGETERRORTEXT)},
    {21, "WNETENABLE", Proc(&WNETENABLE)},
    {22, "WNETDISABLE", Proc(&WNETDISABLE)},
    {26, "WNETDISCONNECTDIALOG", Proc(&WNETDISCONNECTDIALOG)},
    {501, "_TIMERPROC", Proc(&_TIMERPROC)},
    {512, "LPROPTIONS", Proc(&LPROPTIONS)},
    {522, "NETTIMERPROC", Proc(&NETTIMERPROC)},
    {600, "WEP", Proc(&WEP)},
};

const ModuleDescriptor kModule = {
    "KVLNET", MODULE_DRIVER, &LibEntry, &WEP, nullptr, kExports, sizeof kExports / sizeof kExports[0], nullptr,
};
WIN_MODULE(kModule)

}  // namespace

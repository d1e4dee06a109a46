// The driver's settings in its profile file (VANTREL.INI, the driver's
// string 126): [NFS_Options] NetWarn, NetOptions, Reconnect, StorePassword,
// Browse and UserName, and [Network] Restore, read at start; UserName,
// Reconnect, StorePassword and Browse written back at exit.
#pragma once

#include "win/types.h"

struct DriverSettings {
  int net_warn = 0;        // 1: no warning without the devices
  int net_options = 1;     // the configuration dialog's check box 221
  int reconnect = 1;       // store new NFS connections in [Network]
  int store_password = 1;  // keep the scrambled password in [Network] entries
  int browse = 0;          // display command of the NFS browser
  char user_name[32] = {};
  int restore = 1;  // restore stored NFS connections at start
};

DriverSettings ReadDriverSettings(LPCSTR profile);
void WriteExitSettings(const DriverSettings& settings, LPCSTR profile);

// The driver's one record.
DriverSettings& TheDriverSettings();

// Reading and writing the driver's settings.
#include "driver_settings.h"

#include "windows.h"

namespace {

// Moves the driver's options between its profile file and one shared record. ReadDriverSettings
// builds a fresh record, which the library entry copies into the shared one; at exit
// WriteExitSettings stores four of its values, leaving the other three keys as they stand in the
// file.
DriverSettings settings;  // the driver's data

constexpr const char* kOptions = "NFS_Options";

int ReadInt(LPCSTR section, LPCSTR key, int fallback, LPCSTR profile) {
  return int(GetPrivateProfileInt(section, key, fallback, profile));
}

// Any nonzero value is stored as 1, so a 5 read from the file goes back as 1.
void WriteFlag(LPCSTR key, int value, LPCSTR profile) {
  WritePrivateProfileString(kOptions, key, value ? "1" : "0", profile);
}

}  // namespace

DriverSettings ReadDriverSettings(LPCSTR profile) {
  DriverSettings s;
  s.net_warn = ReadInt(kOptions, "NetWarn", 0, profile);
  s.net_options = ReadInt(kOptions, "NetOptions", 1, profile);
  s.reconnect = ReadInt(kOptions, "Reconnect", 1, profile);
  s.store_password = ReadInt(kOptions, "StorePassword", 1, profile);
  s.browse = ReadInt(kOptions, "Browse", 0, profile);
  GetPrivateProfileString(kOptions, "UserName", "", s.user_name, sizeof s.user_name, profile);
  s.restore = ReadInt("Network", "Restore", 1, profile);
  return s;
}

void WriteExitSettings(const DriverSettings& s, LPCSTR profile) {
  WritePrivateProfileString(kOptions, "UserName", s.user_name, profile);
  WriteFlag("Reconnect", s.reconnect, profile);
  WriteFlag("StorePassword", s.store_password, profile);
  // Browse holds a command number, so it is written in decimal and not through WriteFlag.
  char browse[8];
  wsprintf(browse, "%d", s.browse);
  WritePrivateProfileString(kOptions, "Browse", browse, profile);
}

DriverSettings& TheDriverSettings() { return settings; }

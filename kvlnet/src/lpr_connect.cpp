// Making LPR printer connections and restoring them at start.
#include "lpr_connect.h"

#include <cstring>
#include <initializer_list>

#include "dos_calls.h"
#include "driver_strings.h"
#include "lpd_probe.h"
#include "lpr_options.h"
#include "lpr_paths.h"
#include "lpr_spool.h"
#include "win/kernel.h"
#include "win/user.h"
#include "wnet_exports.h"
#include "wn_codes.h"

namespace {

bool restoring = false;  // the driver's data: no dialog, no profile write

constexpr int kProfileValueSize = 128;

}  // namespace

WORD ConnectLpr(LPCSTR local, LPCSTR buffer) {
  // The path as stored, its marker in the case the print path expects.
  char path[kDosNetworkNameSize];
  lstrcpyn(path, buffer, sizeof path);
  if (!NormaliseLprMarker(path)) return WN_BAD_NETNAME;
  LprTarget target;
  if (lstrlen(path) > kLprPathMax || !ParseLprPath(path, &target)) return WN_BAD_NETNAME;
  if (!ProbeLpdQueue(target.host, target.queue)) return WN_BAD_NETNAME;
  if (!restoring) {
    LprOptionChoice choice;
    if (ChooseLprOptions(&choice) != IDOK) return WN_CANCELLED;
    // A suffix typed with the path gives way to the one chosen.
    char suffix[4];
    LprOptionSuffix(choice, suffix);
    int bare = LprPathWithoutSuffix(path);
    if (bare + 3 > kLprPathMax) return WN_BAD_NETNAME;
    memcpy(path + bare, suffix, 4);
    char profile[16];
    LoadDriverString(kIdsProfileFile, profile, sizeof profile);
    WritePrivateProfileString("NETWORK", local, path, profile);
  }
  // The connect buffer again: the path, NUL, the password, NUL.
  char connect[kDosNetworkNameSize];
  size_t path_length = strlen(path);
  LPCSTR password = buffer + strlen(buffer) + 1;
  size_t password_length = strnlen(password, kDosNetworkNameSize);
  if (path_length + 1 + password_length + 1 > sizeof connect) return WN_BAD_NETNAME;
  memcpy(connect, path, path_length + 1);
  memcpy(connect + path_length + 1, password, password_length);
  connect[path_length + 1 + password_length] = 0;
  return RedirectDevice(local, connect, kLprRedirectionMarker);
}

void RestoreLprPorts(bool lpr_device_present) {
  if (!lpr_device_present) return;
  restoring = true;
  LoadSpoolBase();
  char profile[16];
  LoadDriverString(kIdsProfileFile, profile, sizeof profile);
  for (const char* port : {"LPT1", "LPT2", "LPT3"}) {
    char value[kProfileValueSize];
    GetPrivateProfileString("Network", port, "NONE", value, sizeof value, profile);
    if (strcmp(value, "NONE") == 0 || !IsLprPath(value)) continue;
    char password[] = " ";
    char local[5];
    lstrcpyn(local, port, sizeof local);
    WNETADDCONNECTION(value, password, local);
  }
  restoring = false;
}

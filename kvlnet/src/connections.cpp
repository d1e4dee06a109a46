// Adding, cancelling and querying connections, and the user name. Drive and
// NFS printer connections belong to the NFS client device, LPR printer
// connections to the LPR redirector device.
#include <cstring>

#include "dos_calls.h"
#include "driver_settings.h"
#include "lpr_connect.h"
#include "lpr_paths.h"
#include "nfs_connect.h"
#include "nfs_device.h"
#include "win/kernel.h"
#include "wnet_exports.h"
#include "wn_codes.h"

namespace {

WORD last_connection_result = WN_SUCCESS;  // the driver's data

// The NFS client device's connection of a local name (function 7): it counts
// when its type fits the name (a disk for "F:", else a printer) and the name
// is the record's local name, without regard to case or to a port name's
// trailing ':'.
bool NfsConnectionOf(LPCSTR name, LPSTR answer, int size) {
  NfsRequest record{};
  lstrcpyn(record.local, name, sizeof record.local);
  if (CallNfs(NFSDEV_CONNECTION, &record) != WN_SUCCESS) return false;
  BYTE wanted = strlen(name) == 2 ? kNfsDisk : kNfsPrinter;
  record.local[sizeof record.local - 1] = 0;
  record.path[sizeof record.path - 1] = 0;
  if (record.type != wanted || !SameNfsLocalName(name, record.local)) return false;
  lstrcpyn(answer, record.path, size);
  return true;
}

// Copies text to the caller's buffer of *size bytes: WN_MORE_DATA with the
// first *size - 1 characters when it does not fit.
WORD CopyOut(LPCSTR text, LPSTR buffer, LPWORD size) {
  size_t length = strlen(text);
  if (length + 1 <= *size) {
    memcpy(buffer, text, length + 1);
    *size = WORD(length + 1);
    return WN_SUCCESS;
  }
  if (*size > 0) {
    memcpy(buffer, text, *size - 1u);
    buffer[*size - 1] = 0;
  }
  return WN_MORE_DATA;
}

}  // namespace

void SetDriverUserName(LPCSTR name) {
  DriverSettings& settings = TheDriverSettings();
  lstrcpyn(settings.user_name, name ? name : "", sizeof settings.user_name);
}

WORD LastConnectionResult() { return last_connection_result; }

WORD WNETGETCONNECTION(LPSTR local, LPSTR remote, LPWORD size) {
  if (!local || !remote || !size) return WN_BAD_POINTER;
  char work[kDosLocalNameSize];
  if (strnlen(local, sizeof work) >= sizeof work) return WN_BAD_LOCALNAME;
  lstrcpyn(work, local, sizeof work);
  char answer[kDosNetworkNameSize];
  if (strlen(work) == 2) {
    if (!NfsConnectionOf(work, answer, sizeof answer)) return WN_NOT_CONNECTED;
    return CopyOut(answer, remote, size);
  }
  if (!NfsConnectionOf(work, answer, sizeof answer)) {
    size_t length = strlen(work);
    if (length > 0 && work[length - 1] == ':') work[length - 1] = 0;
    char entry_local[kDosLocalNameSize];
    for (WORD index = 0;; ++index) {
      if (!GetDosRedirection(index, entry_local, answer)) return WN_NOT_CONNECTED;
      if (strcmp(entry_local, work) != 0) continue;
      if (!IsLprConnection(answer)) return WN_NOT_CONNECTED;
      break;
    }
  }
  return CopyOut(answer, remote, size);
}

WORD WNETGETUSER(LPSTR buffer, LPWORD size) {
  if (!size) return WN_BAD_POINTER;
  const char* user_name = TheDriverSettings().user_name;
  WORD old = *size;
  WORD needed = WORD(strlen(user_name) + 1);
  *size = needed;
  if (old < needed || !buffer) return WN_MORE_DATA;
  memcpy(buffer, user_name, needed);
  return WN_SUCCESS;
}

WORD WNETADDCONNECTION(LPSTR path, LPSTR password, LPSTR local) {
  if (!path || !local) return WN_BAD_POINTER;
  LPCSTR pass = password ? password : "";
  size_t path_length = strnlen(path, kDosNetworkNameSize);
  size_t password_length = strnlen(pass, kDosNetworkNameSize);
  WORD result;
  if (path_length + 1 + password_length + 1 > kDosNetworkNameSize) {
    result = WN_BAD_NETNAME;
  } else {
    char buffer[kDosNetworkNameSize];
    memcpy(buffer, path, path_length + 1);
    memcpy(buffer + path_length + 1, pass, password_length + 1);
    if (IsLprPath(path))
      result = strnlen(local, 2) == 2 && local[1] == ':' ? WN_BAD_NETNAME : ConnectLpr(local, buffer);
    else
      result = ConnectNfs(local, buffer);
  }
  last_connection_result = result;
  return result;
}

WORD WNETCANCELCONNECTION(LPSTR local, BOOL) {
  return CancelRedirection(local) == WN_SUCCESS ? WN_SUCCESS : WN_NOT_CONNECTED;
}

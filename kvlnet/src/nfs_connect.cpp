// Making NFS connections.
#include "nfs_connect.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "connection_fields.h"
#include "dos_calls.h"
#include "host_lookup.h"
#include "nfs_request_options.h"
#include "windows.h"
#include "wn_codes.h"

namespace {

constexpr int kEnumerationLimit = 64;  // more than drives and ports there are

bool Windows30() {
  DWORD version = GetVersion();
  return LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) == 0;
}

// Copies text of length characters into a field of size bytes; false when
// it does not fit with its NUL.
bool CopyField(char* field, size_t size, LPCSTR text, size_t length) {
  if (length >= size) return false;
  memcpy(field, text, length);
  field[length] = 0;
  return true;
}

// Plain data cleared when it goes out of scope: a password leaves no copy
// behind.
template <typename T>
struct Cleared {
  T value{};
  ~Cleared() { memset(static_cast<void*>(&value), 0, sizeof value); }
};

}  // namespace

WORD ConnectNfs(LPCSTR local, LPSTR buffer) {
  if (!NfsDevicePresent()) return WN_NOT_SUPPORTED;
  if (!local || !buffer) return WN_BAD_POINTER;
  Cleared<NfsRequest> block;
  NfsRequest& request = block.value;
  size_t path_length = strlen(buffer);
  LPSTR given = buffer + path_length + 1;
  // The password given with this call ("*": none) goes into the request,
  // whole or not at all.
  Cleared<char[NFSREQ_PASSWORD_SIZE]> cleared;
  char* password = cleared.value;
  if (strcmp(given, "*") != 0 && !CopyField(password, NFSREQ_PASSWORD_SIZE, given, strlen(given))) return WN_BAD_PASSWORD;
  if (Windows30()) {
    for (size_t i = 0; i < path_length; ++i) buffer[i] = char(tolower(static_cast<unsigned char>(buffer[i])));
  }
  if (path_length < 5 || !CopyField(request.path, sizeof request.path, buffer, path_length)) return WN_BAD_NETNAME;
  LPCSTR split = strchr(buffer + 2, '\\');
  if (!split) return WN_NET_ERROR;
  ConnectionFields& fields = CurrentConnectionFields();
  char host[kLastHostSize];
  if (!CopyField(host, sizeof host, buffer + 2, size_t(split - buffer - 2))) return WN_BAD_NETNAME;
  if (strlen(split + 1) >= sizeof fields.last_directory) return WN_BAD_NETNAME;
  lstrcpyn(fields.last_host, host, sizeof fields.last_host);
  lstrcpyn(fields.last_directory, split + 1, sizeof fields.last_directory);
  DWORD address = LookupHostAddress(host);
  if (address == 0) return WN_BAD_NETNAME;
  request.address = address;
  if (!CopyField(request.local, sizeof request.local, local, strlen(local))) return WN_BAD_LOCALNAME;
  // The password as used, behind the path: never longer than the one given.
  memcpy(given, password, strlen(password) + 1);

  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  FillNfsRequest(strnlen(local, 2) == 2 && local[1] == ':' ? kNfsConnectDrive : kNfsConnectPrinter, password, &request);
  WORD result = CallNfs(NFSDEV_CONNECT, &request);
  if (result == WN_SUCCESS) result = RedirectDevice(local, buffer, kNfsRedirectionMarker);
  SetCursor(previous);
  return result;
}

namespace {

size_t PortNameLength(LPCSTR name) {
  size_t length = strlen(name);
  return length > 2 && name[length - 1] == ':' ? length - 1 : length;
}

}  // namespace

bool SameNfsLocalName(LPCSTR a, LPCSTR b) {
  if (!a || !b) return false;
  size_t length = PortNameLength(a);
  return length == PortNameLength(b) && strncasecmp(a, b, length) == 0;
}

void ForEachNfsConnectionCall(bool (*visit)(const NfsRequest&, void*), void* context) {
  NfsRequest record{};
  lstrcpyn(record.local, "A:", sizeof record.local);
  for (int i = 0; i < kEnumerationLimit; ++i) {
    if (CallNfs(NFSDEV_NEXT, &record) != WN_SUCCESS || record.type == 0) return;
    record.local[sizeof record.local - 1] = 0;
    if (!visit(record, context)) return;
  }
}

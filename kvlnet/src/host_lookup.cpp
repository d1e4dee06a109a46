// Host lookup and the driver's hosts-file reader.
#include "host_lookup.h"

#include <strings.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/hosts_file.h"
#include "common/profile_paths.h"
#include "dotted_address.h"
#include "driver_strings.h"
#include "windows.h"

namespace {

std::optional<HostsFileReader> driver_hosts;  // the driver's data: the list's reader

// The profile paths as the suite's other programs read them: file and
// section names come from the driver's own strings.
int ProfileText(UINT id, LPSTR buffer, int size) {
  if (id == IDS_PROFILE_FILE) return LoadDriverString(kIdsProfileFile, buffer, size);
  if (id == IDS_PROFILE_SECTION) {
    lstrcpyn(buffer, "PELMOR", size);
    return lstrlen(buffer);
  }
  return 0;
}

std::string HostsDirectory() { return ReadProfilePaths(&ProfileText).hosts_directory; }

// The address of name in the hosts file (its official name or an alias).
DWORD HostsFileAddress(LPCSTR name) {
  HostsFileSettings settings = kNetDriverHosts;
  settings.max_aliases = 17;
  HostsFileReader reader(settings, HostsDirectory());
  while (hostent* entry = GetHostsEntry(reader)) {
    bool match = strcasecmp(entry->h_name, name) == 0;
    for (char** alias = entry->h_aliases; !match && *alias; ++alias) match = strcasecmp(*alias, name) == 0;
    if (match) return ParseDottedAddress(HostsEntryAddress(reader).c_str());
  }
  return kNoAddress;
}

DWORD ResolverAddress(LPCSTR name) {
  hostent* entry = gethostbyname(name);
  if (!entry || entry->h_length != 4 || !entry->h_addr_list || !entry->h_addr_list[0]) return kNoAddress;
  DWORD address;
  memcpy(&address, entry->h_addr_list[0], 4);
  return address;
}

}  // namespace

DWORD LookupHostAddress(LPCSTR name) {
  if (!name || !*name) return 0;
  WSADATA data;
  if (WSAStartup(0x0101, &data) != 0) return 0;
  DWORD address = ParseDottedAddress(name);
  if (address == kNoAddress) address = HostsFileAddress(name);
  if (address == kNoAddress) address = ResolverAddress(name);
  WSACleanup();
  return address == kNoAddress ? 0 : address;
}

hostent* NextHostsEntry() {
  if (!driver_hosts) driver_hosts.emplace(kNetDriverHosts, HostsDirectory());
  return GetHostsEntry(*driver_hosts);
}

void CloseHostsFile() {
  if (driver_hosts) CloseHostsFile(*driver_hosts);
  driver_hosts.reset();
}

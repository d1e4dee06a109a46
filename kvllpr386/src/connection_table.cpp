// The LPR redirection table and the device name list.
#include "connection_table.h"

// Keeps the redirection slots and finds a device's slot by prefix, first match first: "LPT" gives
// 0, "LPT2:" gives 1.
std::array<LprConnection, kLprSlots> g_lpr_connections{};

void ClearLprConnections() { g_lpr_connections = {}; }

bool PrefixMatch(const char* a, const char* b) {
  // An empty name matches every other, so DeviceSlot gives 0 for it.
  for (; *a && *b; ++a, ++b)
    if (*a != *b) return false;
  return true;
}

int DeviceSlot(const char* local_name) {
  struct DeviceName {
    const char* name;
    int slot;
  };
  static const DeviceName kDevices[] = {{"PRN", 0}, {"LPT1", 0}, {"LPT2", 1}, {"LPT3", 2}};
  for (const DeviceName& d : kDevices)
    if (PrefixMatch(local_name, d.name)) return d.slot;
  return -1;
}

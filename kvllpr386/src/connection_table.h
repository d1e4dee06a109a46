// KVLLPR's one system-wide table of LPR printer redirections: three slots,
// shared by every virtual machine, reached through the printer device names
// PRN and LPT1 (one slot), LPT2 and LPT3.
#pragma once

#include <array>

#include "win/types.h"

constexpr int kLprSlots = 3;
constexpr int kNetworkNameSize = 80;  // at most 79 characters and the NUL
constexpr int kLocalNameSize = 6;     // at most 5 characters and the NUL
constexpr WORD kSlotInUse = 3;
constexpr WORD kSlotFree = 0;

struct LprConnection {
  char network_name[kNetworkNameSize];
  char local_name[kLocalNameSize];
  WORD state;
};

// The table (the device's data segment); zero at load.
extern std::array<LprConnection, kLprSlots> g_lpr_connections;
void ClearLprConnections();

// Two names match when they are equal up to the end of the shorter one.
bool PrefixMatch(const char* a, const char* b);
// The slot of a device name: the first of "PRN", "LPT1", "LPT2", "LPT3"
// that matches by prefix; -1 for none.
int DeviceSlot(const char* local_name);

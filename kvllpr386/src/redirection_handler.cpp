// The redirector requests for LPR printer redirections. The INT 21h function
// is the word on top of the client's stack; the other arguments are the
// client's registers as the INT 21h caller set them.
#include "redirection_handler.h"

#include <cstring>

#include "connection_table.h"
#include "kvlnet/redirection_markers.h"

namespace {

constexpr int kCancelNameLimit = 59;  // characters of a cancel request looked at

// 5F03h: CX = marker, DS:SI = local name, ES:DI = network name.
bool Redirect(CLIENT_REGS* c) {
  if (c->CX != kLprRedirectionMarker) return false;
  if (!Map_Flat(c->DS, c->SI, 1) || !Map_Flat(c->ES, c->DI, 1)) return false;
  char local[kLocalNameSize + 1];
  Copy_Client_String(c->DS, c->SI, local, sizeof local);
  int slot = DeviceSlot(local);
  if (slot < 0) return false;
  if (strlen(local) >= kLocalNameSize) return false;
  char network[kNetworkNameSize];
  if (Copy_Client_String(c->ES, c->DI, network, sizeof network) < 0) return false;
  if (!strchr(network, ':')) return false;
  // An existing entry of the slot is replaced: PRN and LPT1 share one.
  LprConnection& entry = g_lpr_connections[slot];
  entry.state = kSlotInUse;
  memcpy(entry.local_name, local, strlen(local) + 1);
  memcpy(entry.network_name, network, strlen(network) + 1);
  c->SetCarry(false);
  return true;
}

// 5F02h: BX = index. The device's entries come first in the system's list;
// past them, the index goes on reduced by their number.
bool ListEntry(CLIENT_REGS* c) {
  int used = 0;
  for (const LprConnection& entry : g_lpr_connections) {
    if (entry.state != kSlotInUse) continue;
    if (used++ != c->BX) continue;
    LPBYTE local = Map_Flat(c->DS, c->SI, strlen(entry.local_name) + 1);
    LPBYTE network = Map_Flat(c->ES, c->DI, strlen(entry.network_name) + 1);
    if (!local || !network) return false;
    memcpy(network, entry.network_name, strlen(entry.network_name) + 1);
    memcpy(local, entry.local_name, strlen(entry.local_name) + 1);
    c->BX = MAKEWORD(3, 0);  // printer, status 0
    c->SetCarry(false);
    return true;
  }
  c->BX = WORD(c->BX - used);
  return false;
}

// 5F04h: DS:SI = local name; the first used slot whose name matches by prefix.
bool Cancel(CLIENT_REGS* c) {
  if (!Map_Flat(c->DS, c->SI, 1)) return false;
  char local[kCancelNameLimit + 1];
  Copy_Client_String(c->DS, c->SI, local, sizeof local);
  for (LprConnection& entry : g_lpr_connections) {
    if (entry.state != kSlotInUse || !PrefixMatch(local, entry.local_name)) continue;
    entry.state = kSlotFree;
    c->SetCarry(false);
    return true;
  }
  return false;
}

}  // namespace

bool HandleRedirection(CLIENT_REGS* client) {
  LPBYTE top = Map_Flat(client->SS, client->SP, 2);
  if (!top) return false;
  switch (WORD(top[0] | top[1] << 8)) {
    case 0x5F03: return Redirect(client);
    case 0x5F02: return ListEntry(client);
    case 0x5F04: return Cancel(client);
    default: return false;
  }
}

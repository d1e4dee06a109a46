// VNFS.386, the NFS client device (device id 333Ch): its descriptor block
// (export ordinal 1), its control procedure, its entry point and its hooks
// of the DOS redirector call (INT 2Fh AX=111Eh) and the network check
// (INT 2Ah). It starts before the LPR redirector device, so that the LPR
// device's hook runs first and the redirection list shows the LPR
// connections before the NFS ones.
#include <cstring>

#include "nfsdev/connections.h"
#include "nfsdev/functions.h"
#include "win/kernel.h"
#include "win/nfsdev.h"
#include "win/vmm.h"

namespace win16::nfsdev {
namespace {

constexpr WORD kNetworkNameNotFound = 0x35;
constexpr WORD kDuplicateRedirection = 0x55;
constexpr int kListLocalSize = 16;
constexpr int kListNetworkSize = 128;

void Fail(CLIENT_REGS* c, WORD error) {
  c->AX = error;
  c->SetCarry(true);
}

std::optional<std::string> ClientLocalName(const CLIENT_REGS* c) {
  char local[kListLocalSize];
  if (Copy_Client_String(c->DS, c->SI, local, sizeof local) < 0) return std::nullopt;
  return NormalLocalName(local);
}

// 5F03h: CX = the NFS marker, DS:SI = a local name that function 1 has
// connected; it is recorded with DOS.
bool Redirect(CLIENT_REGS* c) {
  if (c->CX != NFSDEV_REDIRECTION_MARKER) return false;
  std::optional<std::string> local = ClientLocalName(c);
  std::optional<Connection> conn = local ? FindConnection(*local) : std::nullopt;
  if (!conn) {
    Fail(c, kNetworkNameNotFound);
    return true;
  }
  if (conn->redirected) {
    Fail(c, kDuplicateRedirection);
    return true;
  }
  MarkRedirected(*local, true);
  c->SetCarry(false);
  return true;
}

// 5F02h: BX = index, after the entries of the redirectors before this one.
bool ListEntry(CLIENT_REGS* c) {
  int used = 0;
  for (const Connection& conn : AllConnections()) {
    if (!conn.redirected) continue;
    if (used++ != c->BX) continue;
    char path[NFSREQ_PATH_SIZE + 1] = "";
    std::memcpy(path, conn.record.data() + NFSREQ_PATH, NFSREQ_PATH_SIZE);
    LPBYTE local = Map_Flat(c->DS, c->SI, kListLocalSize);
    LPBYTE network = Map_Flat(c->ES, c->DI, kListNetworkSize);
    if (!local || !network) return false;
    std::memcpy(local, conn.local.c_str(), conn.local.size() + 1);
    std::memcpy(network, path, std::strlen(path) + 1);
    c->BX = MAKEWORD(conn.printer ? 3 : 4, 0);
    c->CX = NFSDEV_REDIRECTION_MARKER;
    c->SetCarry(false);
    return true;
  }
  c->BX = WORD(c->BX - used);
  return false;
}

// 5F04h: DS:SI = a local name of the device's: the connection ends.
bool Cancel(CLIENT_REGS* c) {
  char local[kListLocalSize];
  if (Copy_Client_String(c->DS, c->SI, local, sizeof local) < 0) return false;
  if (!Disconnect(local)) return false;
  c->SetCarry(false);
  return true;
}

BOOL Int2FHook(BYTE, VMHANDLE, CLIENT_REGS* c) {
  if (c->AX != 0x111E) return FALSE;
  LPBYTE top = Map_Flat(c->SS, c->SP, 2);
  if (!top) return FALSE;
  switch (WORD(top[0] | top[1] << 8)) {
    case 0x5F03: return Redirect(c) ? TRUE : FALSE;
    case 0x5F02: return ListEntry(c) ? TRUE : FALSE;
    case 0x5F04: return Cancel(c) ? TRUE : FALSE;
    default: return FALSE;
  }
}

// INT 2Ah AH=00h: a network redirector is installed.
BOOL Int2AHook(BYTE, VMHANDLE, CLIENT_REGS* c) {
  if (c->AH() != 0x00) return FALSE;
  c->SetAH(0x01);
  return TRUE;
}

BOOL ControlProc(DWORD message, VMHANDLE, CLIENT_REGS*) {
  switch (message) {
    case Device_Init:
      ClearConnections();
      Hook_V86_Int_Chain(0x2F, &Int2FHook);
      Hook_V86_Int_Chain(0x2A, &Int2AHook);
      break;
    case System_Exit:
      DisconnectAll();
      break;
    default:
      break;
  }
  return TRUE;
}

// The entry point: stack words function (low, high), request (offset, segment).
void ApiProc(VMHANDLE, CLIENT_REGS* c) {
  LPBYTE stack = Map_Flat(c->SS, c->SP, 12);
  if (!stack) {
    c->AX = 4;
    return;
  }
  auto word = [stack](int i) { return WORD(stack[2 * i] | stack[2 * i + 1] << 8); };
  c->AX = CallFunction(MAKELONG(word(2), word(3)), word(5), word(4));
  c->DX = 0;
  c->SetCarry(false);
}

void GetVersion(SERVICE_REGS* regs) {
  regs->EAX = 0x0100;
  regs->carry = FALSE;
}

const VXD_SERVICE kServices[] = {&GetVersion};

}  // namespace
}  // namespace win16::nfsdev

extern const VxD_Desc_Block VNFS_DDB = {
    0x030A,
    NFSDEV_DEVICE_ID,
    1, 0,
    0,
    {'V', 'N', 'F', 'S', ' ', ' ', ' ', ' '},
    0x5B000000,  // before the LPR redirector device (5C000000h)
    &win16::nfsdev::ControlProc,
    &win16::nfsdev::ApiProc,
    &win16::nfsdev::ApiProc,
    win16::nfsdev::kServices,
    1,
    nullptr,
};

namespace {
const ExportEntry kExports[] = {{1, "VNFS_DDB", reinterpret_cast<FARPROC>(const_cast<VxD_Desc_Block*>(&VNFS_DDB))}};
const ModuleDescriptor kModule = {"VNFS386", MODULE_DEVICE, nullptr, nullptr, nullptr, kExports, 1, nullptr};
}  // namespace
WIN_MODULE(kModule)

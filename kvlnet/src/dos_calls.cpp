// The driver's DOS calls. DOS sees only conventional memory, so the names
// go to DOS buffers for the call and come back from them.
#include "dos_calls.h"

#include <algorithm>
#include <cstring>

#include "win/dos.h"

namespace {

struct ErrorMapping {
  BYTE dos_error;
  WORD wn_code;
};

constexpr ErrorMapping kDosErrors[] = {
    {0x00, WN_SUCCESS},
    {0x05, WN_ACCESS_DENIED},         // access denied
    {0x08, WN_OUT_OF_MEMORY},         // insufficient memory
    {0x0F, WN_BAD_LOCALNAME},         // invalid drive
    {0x13, WN_ACCESS_DENIED},         // disk write-protected
    {0x18, WN_BAD_VALUE},             // bad request structure length
    {0x32, WN_NOT_SUPPORTED},         // network request not supported
    {0x35, WN_BAD_NETNAME},           // network name not found
    {0x40, WN_BAD_NETNAME},           // network name deleted
    {0x41, WN_ACCESS_DENIED},         // network access denied
    {0x44, WN_BAD_NETNAME},           // network name limit exceeded
    {0x47, WN_REQUEST_NOT_ACCEPTED},  // network request not accepted
    {0x54, WN_NOT_CONNECTED},         // too many redirections
    {0x55, WN_ALREADY_CONNECTED},     // duplicate redirection
    {0x56, WN_BAD_PASSWORD},          // invalid password
};

// Copies a NUL-terminated string of fewer than size bytes into a DOS buffer.
bool ToDos(LPCSTR text, WORD size, DOSBUFFER* buffer) {
  size_t length = strnlen(text, size);
  if (length >= size || !DosAllocBuffer(size, buffer)) return false;
  memcpy(buffer->ptr, text, length + 1);
  return true;
}

// Copies a DOS buffer's string out, cut to size - 1 characters.
void FromDos(const DOSBUFFER& buffer, LPSTR out, size_t size) {
  size_t length = strnlen(reinterpret_cast<const char*>(buffer.ptr), std::min<size_t>(buffer.size, size) - 1);
  memcpy(out, buffer.ptr, length);
  out[length] = 0;
}

}  // namespace

WORD WnCodeOfDosError(WORD dos_error) {
  for (const ErrorMapping& m : kDosErrors)
    if (m.dos_error == LOBYTE(dos_error)) return m.wn_code;
  return WN_NET_ERROR;
}

WORD MapDosError(BOOL carry) {
  if (!carry) return WN_SUCCESS;
  DOSREGS r{};
  r.AX = 0x5900;
  r.BX = 0;
  DOS3Call(&r);
  return WnCodeOfDosError(r.AL());
}

bool IsPrinterPortName(LPCSTR name) {
  if (!name || strncmp(name, "LPT", 3) != 0 || name[3] < '1' || name[3] > '4') return false;
  return name[4] == 0 || (name[4] == ':' && name[5] == 0);
}

WORD RedirectDevice(LPCSTR local_name, LPCSTR connect_buffer, WORD marker) {
  if (!local_name || !connect_buffer) return WN_BAD_POINTER;
  size_t path = strnlen(connect_buffer, kDosNetworkNameSize);
  size_t password = path < kDosNetworkNameSize ? strnlen(connect_buffer + path + 1, kDosNetworkNameSize - path - 1) : 0;
  if (path + 1 + password + 1 > kDosNetworkNameSize) return WN_BAD_NETNAME;
  DOSBUFFER local{}, network{};
  if (strnlen(local_name, kDosLocalNameSize) >= kDosLocalNameSize) return WN_BAD_LOCALNAME;
  if (!ToDos(local_name, kDosLocalNameSize, &local) || !DosAllocBuffer(kDosNetworkNameSize, &network)) {
    DosFreeBuffer(&local);
    return WN_OUT_OF_MEMORY;
  }
  memcpy(network.ptr, connect_buffer, path + 1 + password + 1);
  DOSREGS r{};
  r.AX = 0x5F03;
  r.SetBL(IsPrinterPortName(local_name) ? kRedirectPrinter : kRedirectDisk);
  r.CX = marker;
  r.DS = local.segment;
  r.SI = local.offset;
  r.ES = network.segment;
  r.DI = network.offset;
  DOS3Call(&r);
  DosFreeBuffer(&network);
  DosFreeBuffer(&local);
  return MapDosError(r.Carry());
}

WORD CancelRedirection(LPCSTR local_name) {
  if (!local_name) return WN_BAD_POINTER;
  if (strnlen(local_name, kDosLocalNameSize) >= kDosLocalNameSize) return WN_BAD_LOCALNAME;
  DOSBUFFER local{};
  if (!ToDos(local_name, kDosLocalNameSize, &local)) return WN_OUT_OF_MEMORY;
  DOSREGS r{};
  r.AX = 0x5F04;
  r.DS = local.segment;
  r.SI = local.offset;
  DOS3Call(&r);
  DosFreeBuffer(&local);
  return MapDosError(r.Carry());
}

BOOL GetDosRedirection(WORD index, LPSTR local_name, LPSTR network_name) {
  if (!local_name || !network_name) return FALSE;
  DOSBUFFER local{}, network{};
  if (!DosAllocBuffer(kDosLocalNameSize, &local) || !DosAllocBuffer(kDosNetworkNameSize, &network)) {
    DosFreeBuffer(&local);
    return FALSE;
  }
  DOSREGS r{};
  r.AX = 0x5F02;
  r.BX = index;
  r.DS = local.segment;
  r.SI = local.offset;
  r.ES = network.segment;
  r.DI = network.offset;
  DOS3Call(&r);
  if (!r.Carry()) {
    FromDos(local, local_name, kDosLocalNameSize);
    FromDos(network, network_name, kDosNetworkNameSize);
  }
  DosFreeBuffer(&network);
  DosFreeBuffer(&local);
  return r.Carry() ? FALSE : TRUE;
}

int OpenRawDevice(LPCSTR name) {
  if (!name) return -WN_BAD_POINTER;
  if (strnlen(name, kDosNetworkNameSize) >= kDosNetworkNameSize) return -WN_BAD_VALUE;
  DOSBUFFER path{};
  if (!ToDos(name, kDosNetworkNameSize, &path)) return -WN_OUT_OF_MEMORY;
  DOSREGS r{};
  r.AX = 0x3C00;
  r.CX = 1;
  r.DS = path.segment;
  r.DX = path.offset;
  DOS3Call(&r);
  DosFreeBuffer(&path);
  if (r.Carry()) return -int(MapDosError(TRUE));
  int handle = r.AX;
  // Raw mode keeps DOS from expanding tabs and stopping at Ctrl-Z; when the
  // switch fails the handle stays in cooked mode.
  DOSREGS io{};
  io.AX = 0x4400;
  io.BX = WORD(handle);
  DOS3Call(&io);
  if (!io.Carry()) {
    BYTE old = io.DL();
    io.AX = 0x4401;
    io.BX = WORD(handle);
    io.DX = MAKEWORD(old | 0x20, 0);
    DOS3Call(&io);
  }
  return handle;
}

WORD CloseDosHandle(int handle) {
  DOSREGS r{};
  r.AX = 0x3E00;
  r.BX = WORD(handle);
  DOS3Call(&r);
  return MapDosError(r.Carry());
}

// What the driver can do, its error texts and its error box.
#include <algorithm>
#include <cstring>

#include "driver_strings.h"
#include "win/kernel.h"
#include "win/user.h"
#include "wnet_exports.h"
#include "wn_codes.h"

namespace {

// WNETGETCAPS indexes 1 to 10.
constexpr WORD kCapabilities[10] = {
    0x0310,  // spec version 3.10
    0x7777,  // net type
    0x0300,  // driver version
    0x0001,  // user: GetUser
    0,
    0x001F,  // connections: add, cancel, get, auto-connect, browse
    0x5F46,  // printing: open, close, cancel, watch, unwatch, lock, unlock, change message, no arbitrary lock
    0x0043,  // dialogs: device mode, browse, connection
    0,       // admin
    0x0003,  // errors: get error, get error text
};

struct ErrorText {
  WORD code;
  UINT string_id;
};

constexpr ErrorText kErrorTexts[] = {
    {1, 100},   {2, 101},   {3, 102},   {4, 103},   {5, 104},   {6, 105},   {7, 106},   {8, 107},
    {9, 108},   {10, 109},  {11, 110},  {12, 111},  {14, 129},  {0x30, 112}, {0x31, 113}, {0x32, 114},
    {0x33, 115}, {0x34, 127}, {0x40, 116}, {0x41, 117}, {0x42, 118}, {0x43, 119}, {0x44, 120}, {0x45, 121},
    {0x46, 122}, {0x47, 128}, {500, 123}, {501, 124}, {700, 130}, {708, 130}, {702, 131}, {703, 131},
    {WN_DEVICE_NOT_PRESENT, 132},
};

constexpr int kErrorBoxTextSize = 120;

}  // namespace

WORD WNETGETCAPS(WORD index) { return index >= 1 && index <= 10 ? kCapabilities[index - 1] : 0; }

WORD WNETGETERROR(LPWORD) { return WN_NOT_SUPPORTED; }
WORD WNETENABLE() { return WN_NOT_SUPPORTED; }
WORD WNETDISABLE() { return WN_NOT_SUPPORTED; }
WORD WNETDISCONNECTDIALOG(HWND, WORD) { return WN_NOT_SUPPORTED; }

WORD WNETGETERRORTEXT(WORD code, LPSTR buffer, LPWORD size) {
  if (!buffer || !size) return WN_BAD_POINTER;
  if (*size == 0) return WN_SUCCESS;
  for (const ErrorText& e : kErrorTexts) {
    if (e.code != code) continue;
    *size = WORD(LoadDriverString(e.string_id, buffer, *size));
    return WN_SUCCESS;
  }
  char text[64];
  int length = wsprintf(text, "Warning: Undocumented code 0x%x returned by driver!", code);
  WORD n = WORD(std::min<int>(length, *size - 1));
  memcpy(buffer, text, n);
  buffer[n] = 0;
  *size = n;
  return WN_SUCCESS;
}

int ShowNetErrorBox(WORD code) {
  if (code == 0) return 1;
  char text[kErrorBoxTextSize];
  WORD size = sizeof text;
  WNETGETERRORTEXT(code, text, &size);
  MessageBox(0, text, "Vantrel NetWork Error", MB_ICONEXCLAMATION | MB_OK);
  return 1;
}

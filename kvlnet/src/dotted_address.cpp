// The dotted-address parser.
#include "dotted_address.h"

#include <cstring>

namespace {

bool EndsText(char c) { return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// One part at *p: its value, with *p moved past it. False when it has no
// digit, a digit outside its base, or does not fit 32 bits.
bool ReadPart(LPCSTR* p, DWORD* value) {
  LPCSTR s = *p;
  unsigned base = 10;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  } else if (s[0] == '0') {
    base = 8;
  }
  unsigned long long v = 0;
  int digits = 0;
  for (; !EndsText(*s) && *s != '.'; ++s, ++digits) {
    int d = DigitValue(*s);
    if (d >= int(base)) return false;
    v = v * base + unsigned(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  if (digits == 0) return false;
  *value = DWORD(v);
  *p = s;
  return true;
}

}  // namespace

DWORD ParseDottedAddress(LPCSTR text) {
  if (!text) return kNoAddress;
  DWORD parts[4];
  int count = 0;
  LPCSTR p = text;
  for (;;) {
    if (count == 4) return kNoAddress;
    if (!ReadPart(&p, &parts[count++])) return kNoAddress;
    if (*p != '.') break;
    ++p;
  }
  if (!EndsText(*p)) return kNoAddress;
  DWORD host;  // in host order
  switch (count) {
    case 1:
      host = parts[0];
      break;
    case 2:
      if (parts[0] > 0xFF || parts[1] > 0xFFFFFF) return kNoAddress;
      host = parts[0] << 24 | parts[1];
      break;
    case 3:
      if (parts[0] > 0xFF || parts[1] > 0xFF || parts[2] > 0xFFFF) return kNoAddress;
      host = parts[0] << 24 | parts[1] << 16 | parts[2];
      break;
    default:
      for (DWORD part : parts)
        if (part > 0xFF) return kNoAddress;
      host = parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3];
      break;
  }
  // Network order: the first byte in memory is the highest.
  const BYTE bytes[4] = {BYTE(host >> 24), BYTE(host >> 16), BYTE(host >> 8), BYTE(host)};
  DWORD network;
  memcpy(&network, bytes, 4);
  return network;
}

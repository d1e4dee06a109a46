// The KERNEL string calls: lstrcpy and friends, case conversion and
// character classes of the ANSI character set.
#include <cstdint>

#include "kernel/ansi_case.h"
#include "win/kernel.h"

using win16::kernel::AnsiIsAlpha;
using win16::kernel::AnsiIsLower;
using win16::kernel::AnsiIsUpper;
using win16::kernel::AnsiToLowerChar;
using win16::kernel::AnsiToUpperChar;

namespace {

unsigned char U(char c) { return static_cast<unsigned char>(c); }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  if (!src) src = "";
  char* d = dest;
  while ((*d++ = *src++) != '\0') {
  }
  return dest;
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max) {
  if (!dest || max <= 0) return dest;
  if (!src) src = "";
  int i = 0;
  for (; i < max - 1 && src[i] != '\0'; ++i) dest[i] = src[i];
  dest[i] = '\0';
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  lstrcpy(dest + lstrlen(dest), src);
  return dest;
}

int lstrlen(LPCSTR s) {
  if (!s) return 0;
  int n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

// Windows compares as a dictionary does: letters first without regard to
// case ("apple" before "Banana"), and only when the words are otherwise
// equal does the lower-case form come first.
int lstrcmp(LPCSTR a, LPCSTR b) {
  if (!a) a = "";
  if (!b) b = "";
  int case_difference = 0;
  for (size_t i = 0;; ++i) {
    unsigned char ca = U(a[i]), cb = U(b[i]);
    unsigned char la = AnsiToLowerChar(ca), lb = AnsiToLowerChar(cb);
    if (la != lb) return Sign(int(la) - int(lb));
    if (ca == '\0') break;
    if (ca != cb && case_difference == 0) case_difference = AnsiIsLower(ca) ? -1 : 1;
  }
  return case_difference;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  if (!a) a = "";
  if (!b) b = "";
  for (size_t i = 0;; ++i) {
    unsigned char la = AnsiToLowerChar(U(a[i])), lb = AnsiToLowerChar(U(b[i]));
    if (la != lb) return Sign(int(la) - int(lb));
    if (la == '\0') return 0;
  }
}

LPSTR AnsiUpper(LPSTR s) {
  if (IS_INTRESOURCE(s)) {
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(AnsiToUpperChar(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(s) & 0xFF))));
  }
  for (char* p = s; *p; ++p) *p = static_cast<char>(AnsiToUpperChar(U(*p)));
  return s;
}

LPSTR AnsiLower(LPSTR s) {
  if (IS_INTRESOURCE(s)) {
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(AnsiToLowerChar(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(s) & 0xFF))));
  }
  for (char* p = s; *p; ++p) *p = static_cast<char>(AnsiToLowerChar(U(*p)));
  return s;
}

// A length of 0 converts nothing (Windows 3.1 took it as 64K, which runs past
// any shorter buffer).
UINT AnsiUpperBuff(LPSTR s, UINT len) {
  if (!s) return 0;
  for (UINT i = 0; i < len; ++i) s[i] = static_cast<char>(AnsiToUpperChar(U(s[i])));
  return len;
}

UINT AnsiLowerBuff(LPSTR s, UINT len) {
  if (!s) return 0;
  for (UINT i = 0; i < len; ++i) s[i] = static_cast<char>(AnsiToLowerChar(U(s[i])));
  return len;
}

LPSTR AnsiNext(LPCSTR s) {
  if (!s) return nullptr;
  return const_cast<LPSTR>(*s ? s + 1 : s);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
  if (!s) return nullptr;
  return const_cast<LPSTR>(s > start ? s - 1 : start);
}

BOOL IsCharAlpha(char c) { return AnsiIsAlpha(U(c)); }
BOOL IsCharAlphaNumeric(char c) { return AnsiIsAlpha(U(c)) || (c >= '0' && c <= '9'); }
BOOL IsCharUpper(char c) { return AnsiIsUpper(U(c)); }
BOOL IsCharLower(char c) { return AnsiIsLower(U(c)); }

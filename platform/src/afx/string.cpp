// CString construction, access, concatenation and comparison.
#include <cstring>

#include "afx/afxstr.h"

namespace {

// Builds, changes and compares strings held in m_str, a std::string. A null char pointer is taken
// as the empty string throughout, because std::string and strcmp must not be given one. The free +
// operators copy the left operand and hand the rest to +=, while the relational operators all come
// down to the sign that Compare returns.
std::string FromPsz(LPCSTR psz) { return psz ? std::string(psz) : std::string(); }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// strcmp promises only the sign of its result, so Sign narrows it to -1, 0 or 1. Comparison ends
// at the first NUL even if m_str holds more bytes. It goes by byte, not by number: "10" sorts
// before "9".
int ByteCompare(LPCSTR a, LPCSTR b) {
  return Sign(std::strcmp(a ? a : "", b ? b : ""));
}

}  // namespace

CString::CString(LPCSTR psz) : m_str(FromPsz(psz)) {}

// Copies exactly nLength bytes, embedded NULs included, so the caller must have that many
// readable. A null pointer or a length of zero or less leaves the string empty.
CString::CString(LPCSTR pch, int nLength) {
  if (pch && nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

char CString::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetLength()) return '\0';
  return m_str[static_cast<size_t>(nIndex)];
}

// Cannot lengthen the string: an index equal to the length is ignored like any other outside it.
void CString::SetAt(int nIndex, char ch) {
  if (nIndex < 0 || nIndex >= GetLength()) return;
  m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator=(LPCSTR psz) {
  // FromPsz finishes its copy before m_str changes, so psz may point into this string's own
  // buffer.
  m_str = FromPsz(psz);
  return *this;
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& s) {
  m_str += s.m_str;
  return *this;
}

CString& CString::operator+=(LPCSTR psz) {
  if (psz) m_str += psz;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(LPCSTR psz) const { return ByteCompare(m_str.c_str(), psz); }

// lstrcmpi decides the order here, so it need not agree with Compare's byte order.
int CString::CompareNoCase(LPCSTR psz) const { return Sign(lstrcmpi(m_str.c_str(), psz ? psz : "")); }

bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// With the plain pointer on the left the operands are swapped, so the test is mirrored: a < b
// holds when b.Compare(a) is positive.
bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

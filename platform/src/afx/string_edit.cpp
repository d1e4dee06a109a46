// CString searching, extraction, case, trimming, code pages and the raw
// buffer.
#include <algorithm>
#include <cstring>

#include "afx/afxstr.h"

namespace {

// Searches, slices and converts the text in m_str, and lends its buffer to callers. Left, Right
// and the one-argument Mid all end in the two-argument Mid, which does the final clamping. The
// searches turn npos into -1. GetBuffer or GetBufferSetLength opens direct writing, and
// ReleaseBuffer then settles the length.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

// Out-of-range arguments are clamped: on "hello", Mid(3, 10) cuts the count to 5 - 3 = 2 and gives
// "lo". A negative start becomes 0 without shortening the count.
CString CString::Mid(int nFirst, int nCount) const {
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  int len = GetLength();
  if (nFirst >= len) return CString();
  // Subtracting avoids the overflow that nFirst + nCount could hit with a huge count.
  if (nCount > len - nFirst) nCount = len - nFirst;
  return CString(m_str.data() + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  int len = GetLength();
  if (nCount < 0) nCount = 0;
  // Without this limit the start passed to Mid would be negative.
  if (nCount > len) nCount = len;
  return Mid(len - nCount, nCount);
}

int CString::Find(char ch) const {
  size_t at = m_str.find(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR pszSub) const {
  if (!pszSub) return -1;
  // An empty pszSub matches at index 0.
  size_t at = m_str.find(pszSub);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = m_str.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR pszCharSet) const {
  if (!pszCharSet || !*pszCharSet) return -1;
  size_t at = m_str.find_first_of(pszCharSet);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
  if (!m_str.empty()) AnsiUpperBuff(m_str.data(), static_cast<UINT>(m_str.size()));
}

void CString::MakeLower() {
  if (!m_str.empty()) AnsiLowerBuff(m_str.data(), static_cast<UINT>(m_str.size()));
}

void CString::TrimLeft() {
  size_t n = 0;
  while (n < m_str.size() && IsBlank(m_str[n])) ++n;
  m_str.erase(0, n);
}

void CString::TrimRight() {
  size_t n = m_str.size();
  while (n > 0 && IsBlank(m_str[n - 1])) --n;
  m_str.resize(n);
}

void CString::AnsiToOem() {
  if (!m_str.empty()) AnsiToOemBuff(m_str.data(), m_str.data(), static_cast<UINT>(m_str.size()));
}

void CString::OemToAnsi() {
  if (!m_str.empty()) OemToAnsiBuff(m_str.data(), m_str.data(), static_cast<UINT>(m_str.size()));
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  // Growing changes the length itself, so GetLength counts the zero padding until ReleaseBuffer
  // trims it. A smaller request never cuts the text.
  if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength), '\0');
  return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  m_str.resize(static_cast<size_t>(nNewLength), '\0');
  return m_str.data();
}

// A negative length means "up to the first NUL": after GetBuffer(10) on an empty string and
// writing "abc", the length becomes 3. If no NUL lies within the string, the length stays as it
// is.
void CString::ReleaseBuffer(int nNewLength) {
  size_t n;
  if (nNewLength < 0) {
    const void* nul = std::memchr(m_str.data(), '\0', m_str.size());
    n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - m_str.data()) : m_str.size();
  } else {
    // An explicit length can only shorten the string.
    n = std::min(static_cast<size_t>(nNewLength), m_str.size());
  }
  m_str.resize(n);
}

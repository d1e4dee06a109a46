// CString: the framework's string of ANSI (Windows-1252) characters. Case
// conversion and comparison without regard to case are those of the
// layer's Ansi and lstr calls; Compare and the operators compare bytes.
// Positions are 0-based; Mid, Left and Right clamp out-of-range counts.
#pragma once

#include <string>

#include "windows.h"

class CString {
 public:
  CString() = default;
  CString(const CString& s) = default;
  CString(CString&& s) noexcept = default;
  CString(LPCSTR psz);  // a null pointer gives the empty string
  CString(LPCSTR pch, int nLength);
  CString(char ch, int nRepeat = 1);
  ~CString() = default;

  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }

  char GetAt(int nIndex) const;  // 0 outside the string
  char operator[](int nIndex) const { return GetAt(nIndex); }
  void SetAt(int nIndex, char ch);  // ignored outside the string
  operator LPCSTR() const { return m_str.c_str(); }

  CString& operator=(const CString& s) = default;
  CString& operator=(CString&& s) noexcept = default;
  CString& operator=(LPCSTR psz);
  CString& operator=(char ch);
  CString& operator+=(const CString& s);
  CString& operator+=(LPCSTR psz);
  CString& operator+=(char ch);

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCSTR b);
  friend CString operator+(LPCSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  int Compare(LPCSTR psz) const;        // byte order, case counts
  int CompareNoCase(LPCSTR psz) const;  // lstrcmpi

  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;

  int Find(char ch) const;  // -1 when absent
  int Find(LPCSTR pszSub) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR pszCharSet) const;

  void MakeUpper();
  void MakeLower();
  void TrimLeft();   // blanks, tabs, CR, LF, VT, FF
  void TrimRight();
  void AnsiToOem();
  void OemToAnsi();

  // The buffer holds at least nMinBufLength characters and a terminator;
  // ReleaseBuffer ends the string at nNewLength, or at the first NUL
  // (within the buffer) when it is -1.
  LPSTR GetBuffer(int nMinBufLength);
  LPSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);

  // The string of that id from the resource handle's module (the
  // framework's built-in text for its own ids when the module has none).
  BOOL LoadString(UINT nID);

 private:
  std::string m_str;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCSTR b);
bool operator>(LPCSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCSTR b);
bool operator<=(LPCSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCSTR b);
bool operator>=(LPCSTR a, const CString& b);

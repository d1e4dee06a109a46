// CArchive: the framework's binary stream over a CFile, buffered. Words and
// double words are little-endian; a string is its length as one byte
// (0-254), or the byte 0xFF and a 16-bit length (255-65535), then its bytes
// without terminator. A string list is a word count and its strings, head
// first. Reading past the end throws CArchiveException(endOfFile); Read
// itself returns what is there.
//
// On this host int, BOOL and LONG are one 32-bit type, while the files'
// integers and flags are 16-bit words: the operators for that type are
// deleted, so every field says its width (WORD, short or DWORD).
#pragma once

#include "afx/afxfile.h"

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 512, void* lpBuf = nullptr);
  ~CArchive();  // flushes a store that was not closed, dropping any error
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }

  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();  // store: writes the buffer; load: puts the file back where reading stands
  void Close();  // flushes and detaches from the file, which stays open
  void Abort();  // detaches, dropping what is not written

  CArchive& operator<<(BYTE by);
  CArchive& operator<<(WORD w);
  CArchive& operator<<(short n);
  CArchive& operator<<(LONG l) = delete;
  CArchive& operator<<(DWORD dw);
  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(WORD& w);
  CArchive& operator>>(short& n);
  CArchive& operator>>(LONG& l) = delete;
  CArchive& operator>>(DWORD& dw);

 private:
  void FillExactly(void* lpBuf, UINT nCount);  // or endOfFile
  void RequireLoading() const;
  void RequireStoring() const;

  CFile* m_pFile;
  UINT m_nMode;
  BYTE* m_buffer;
  bool m_ownBuffer;
  UINT m_nBufSize;
  UINT m_cur = 0;  // next byte to read or write
  UINT m_max = 0;  // bytes held for reading
};

CArchive& operator<<(CArchive& ar, const CString& s);
CArchive& operator>>(CArchive& ar, CString& s);
CArchive& operator<<(CArchive& ar, const POINT& pt);  // x, y as 16-bit words
CArchive& operator>>(CArchive& ar, POINT& pt);
CArchive& operator<<(CArchive& ar, const SIZE& size);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator<<(CArchive& ar, const RECT& rect);  // left, top, right, bottom
CArchive& operator>>(CArchive& ar, RECT& rect);

// CArchive: buffered little-endian reading and writing over a CFile.
#include <algorithm>
#include <cstring>
#include <new>

#include "afx/afxarch.h"

// Moves bytes between callers and a CFile through one buffer, and builds integers, strings and
// rectangles on top of that. While loading, m_cur to m_max are the bytes read but not yet handed
// out; while storing, 0 to m_cur are the bytes not yet written. The typed operators go through
// Write and FillExactly, except that strings call Read themselves to check their length. The file
// must stay open until Close, Abort or the destructor has let go of it.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<BYTE*>(lpBuf)), m_ownBuffer(lpBuf == nullptr || nBufSize <= 0) {
  // A caller's buffer is used at the size the caller gave; our own is at
  // least 16 bytes and at most what a 16-bit size can say.
  if (m_ownBuffer) {
    // A size of 0 becomes 16 and 100000 becomes 65535; a caller's buffer with a size of 0 or less
    // is ignored for one of our own.
    m_nBufSize = static_cast<UINT>(std::clamp(nBufSize, 16, 0xFFFF));
    m_buffer = new (std::nothrow) BYTE[m_nBufSize];
    if (!m_buffer) AfxThrowMemoryException();
  } else {
    m_nBufSize = static_cast<UINT>(std::min(nBufSize, 0xFFFF));
  }
}

CArchive::~CArchive() {
  // After Close or Abort m_pFile is null and nothing is written here. An exception must not leave
  // a destructor, so a failed write is dropped; a caller who needs to know of it calls Close
  // first.
  if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Flush();
    } catch (CException* e) {
      e->Delete();
    }
  }
  if (m_ownBuffer) delete[] m_buffer;
}

void CArchive::RequireLoading() const {
  if (!m_pFile) AfxThrowArchiveException(CArchiveException::generic);
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::RequireStoring() const {
  if (!m_pFile) AfxThrowArchiveException(CArchiveException::generic);
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly);
}

// Returns fewer than nMax bytes only at the end of the file. With a 16-byte buffer holding 10
// unread bytes, a request for 24 copies 10, refills, copies 14 and leaves 2.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  RequireLoading();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    if (m_cur == m_max) {
      m_cur = 0;
      m_max = m_pFile->Read(m_buffer, m_nBufSize);
      if (m_max == 0) break;
    }
    UINT n = std::min(nMax - done, m_max - m_cur);
    std::memcpy(out + done, m_buffer + m_cur, n);
    m_cur += n;
    done += n;
  }
  return done;
}

void CArchive::FillExactly(void* lpBuf, UINT nCount) {
  if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  RequireStoring();
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    // A buffer filled exactly stays unwritten until more bytes come or Flush is called.
    if (m_cur == m_nBufSize) Flush();
    UINT n = std::min(nMax - done, m_nBufSize - m_cur);
    std::memcpy(m_buffer + m_cur, in + done, n);
    m_cur += n;
    done += n;
  }
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (IsStoring()) {
    UINT n = m_cur;
    // Reset before the write, so that if it throws, a later Flush from the destructor does not
    // send the same bytes again.
    m_cur = 0;
    m_pFile->Write(m_buffer, n);
  } else if (m_max > m_cur) {
    // The file is ahead of the reader by what is still buffered: with m_max 16 and m_cur 10 it
    // goes back 6 bytes, to where the reader stands.
    m_pFile->Seek(-static_cast<LONG>(m_max - m_cur), CFile::current);
    m_cur = m_max = 0;
  }
}

void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

// Buffered bytes are discarded without touching the file, and a later Close or destructor finds no
// file to flush.
void CArchive::Abort() {
  m_pFile = nullptr;
  m_cur = m_max = 0;
}

CArchive& CArchive::operator<<(BYTE by) {
  Write(&by, 1);
  return *this;
}

CArchive& CArchive::operator<<(WORD w) {
  // Low byte first whatever the machine's own order: 0x1234 goes out as 34 12.
  BYTE b[2] = {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)};
  Write(b, 2);
  return *this;
}

CArchive& CArchive::operator<<(short n) { return *this << static_cast<WORD>(n); }

CArchive& CArchive::operator<<(DWORD dw) {
  BYTE b[4] = {static_cast<BYTE>(dw & 0xFF), static_cast<BYTE>((dw >> 8) & 0xFF), static_cast<BYTE>((dw >> 16) & 0xFF),
               static_cast<BYTE>(dw >> 24)};
  Write(b, 4);
  return *this;
}

CArchive& CArchive::operator>>(BYTE& by) {
  FillExactly(&by, 1);
  return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
  BYTE b[2];
  FillExactly(b, 2);
  w = static_cast<WORD>(b[0] | (b[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(short& n) {
  WORD w;
  *this >> w;
  n = static_cast<short>(w);
  return *this;
}

CArchive& CArchive::operator>>(DWORD& dw) {
  BYTE b[4];
  FillExactly(b, 4);
  // Each byte is widened before its shift; as an int, a high byte of 0x80 or more would be shifted
  // into the sign bit.
  dw = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
       (static_cast<DWORD>(b[3]) << 24);
  return *this;
}

// A string longer than a 16-bit length can say is refused rather than
// written with a length that would misread everything after it.
CArchive& operator<<(CArchive& ar, const CString& s) {
  int len = s.GetLength();
  if (len > 0xFFFF) AfxThrowArchiveException(CArchiveException::generic);
  // 0xFF is the mark for a 16-bit length, so a length of 255 already needs the long form: 254 is
  // written as FE, 255 as FF FF 00, 300 as FF 2C 01.
  if (len < 0xFF) {
    ar << static_cast<BYTE>(len);
  } else {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
  }
  ar.Write(static_cast<LPCSTR>(s), static_cast<UINT>(len));
  return ar;
}

CArchive& operator>>(CArchive& ar, CString& s) {
  BYTE by;
  ar >> by;
  UINT len = by;
  if (by == 0xFF) {
    WORD w;
    ar >> w;
    len = w;
  }
  CString text;
  LPSTR buf = text.GetBufferSetLength(static_cast<int>(len));
  if (ar.Read(buf, len) != len) AfxThrowArchiveException(CArchiveException::endOfFile);
  // The explicit length keeps null characters inside the text. The target is assigned only after
  // this, so a short read leaves it as it was.
  text.ReleaseBuffer(static_cast<int>(len));
  s = std::move(text);
  return ar;
}

CArchive& operator<<(CArchive& ar, const POINT& pt) {
  return ar << static_cast<WORD>(pt.x) << static_cast<WORD>(pt.y);
}

CArchive& operator>>(CArchive& ar, POINT& pt) {
  // Read through short to bring the sign back: -5 is stored as FFFB and returns as -5.
  short x, y;
  ar >> x >> y;
  pt.x = x;
  pt.y = y;
  return ar;
}

CArchive& operator<<(CArchive& ar, const SIZE& size) {
  return ar << static_cast<WORD>(size.cx) << static_cast<WORD>(size.cy);
}

CArchive& operator>>(CArchive& ar, SIZE& size) {
  short cx, cy;
  ar >> cx >> cy;
  size.cx = cx;
  size.cy = cy;
  return ar;
}

CArchive& operator<<(CArchive& ar, const RECT& rect) {
  return ar << static_cast<WORD>(rect.left) << static_cast<WORD>(rect.top) << static_cast<WORD>(rect.right)
            << static_cast<WORD>(rect.bottom);
}

CArchive& operator>>(CArchive& ar, RECT& rect) {
  short l, t, r, b;
  ar >> l >> t >> r >> b;
  rect = RECT{l, t, r, b};
  return ar;
}

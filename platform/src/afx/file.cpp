// CFile over the layer's DOS C run time: DOS paths only, binary mode always.
#include <cerrno>

#include "afx/afxfile.h"
#include "win/dosrt.h"

// Wraps one run-time file handle, with hFileNull meaning closed. Open reports failure by its
// return value and an optional exception object, while the constructor and the transfer calls
// throw. Close can throw and Abort does not, which is why cleanup paths use Abort.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Takes errno as an argument, so it is read before the exception is built and cannot be changed by
// that work.
[[noreturn]] void ThrowErrno(int saved_errno) {
  AfxThrowFileException(CFileException::ErrnoToException(saved_errno), saved_errno);
}

}  // namespace

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError);
}

CFile::~CFile() {
  // A destructor must not throw, so Abort is used here and not Close.
  if (m_hFile != hFileNull) Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // A file already open is closed first, and stays closed even if the new open fails.
  if (m_hFile != hFileNull) Abort();
  int oflag = _O_BINARY;
  // The two low bits select the access mode; the value 3 matches none of them and is refused.
  switch (nOpenFlags & 3) {
    case modeRead: oflag |= _O_RDONLY; break;
    case modeWrite: oflag |= _O_WRONLY; break;
    case modeReadWrite: oflag |= _O_RDWR; break;
    default:
      if (pError) *pError = CFileException(CFileException::generic, -1);
      return FALSE;
  }
  if (nOpenFlags & modeCreate) oflag |= _O_CREAT | _O_TRUNC;
  // The sharing bits go to _sopen unchanged, so the share flags of CFile must keep the run time's
  // values.
  int shflag = static_cast<int>(nOpenFlags & 0x70);
  if (!lpszFileName || !*lpszFileName) {
    if (pError) *pError = CFileException(CFileException::badPath, -1);
    return FALSE;
  }
  // Cleared so that an old error is not reported for this call.
  errno = 0;
  int h = _sopen(lpszFileName, oflag, shflag, _S_IREAD | _S_IWRITE);
  if (h < 0) {
    int saved = errno;
    if (pError) *pError = CFileException(CFileException::ErrnoToException(saved), saved);
    return FALSE;
  }
  m_hFile = h;
  m_strFileName = lpszFileName;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
  // Fewer bytes than asked is not an error: the count is returned, and 0 means the end of the
  // file.
  int n = _read(m_hFile, lpBuf, nCount);
  if (n < 0) ThrowErrno(errno);
  return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
  int n = _write(m_hFile, lpBuf, nCount);
  if (n < 0) ThrowErrno(errno);
  // A short write raises no errno, so it is turned into diskFull here: 512 bytes asked and 200
  // written throws.
  if (static_cast<UINT>(n) != nCount) AfxThrowFileException(CFileException::diskFull);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
  LONG pos = _lseek(m_hFile, lOff, static_cast<int>(nFrom));
  if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno);
  return pos;
}

DWORD CFile::GetLength() const {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
  LONG n = _filelength(m_hFile);
  if (n < 0) ThrowErrno(errno);
  return static_cast<DWORD>(n);
}

DWORD CFile::GetPosition() const {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
  LONG n = _tell(m_hFile);
  if (n < 0) ThrowErrno(errno);
  return static_cast<DWORD>(n);
}

// The layer writes through at once: there is nothing held back to flush.
void CFile::Flush() {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile);
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  int h = m_hFile;
  // The handle is forgotten before the close, so if the close throws, the destructor does not
  // close it a second time.
  m_hFile = hFileNull;
  m_strFileName.Empty();
  if (_close(h) != 0) ThrowErrno(errno);
}

void CFile::Abort() {
  if (m_hFile == hFileNull) return;
  // The result is ignored, which lets this run inside a catch block without raising another
  // exception.
  _close(m_hFile);
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

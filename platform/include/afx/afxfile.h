// CFile: a binary file on a DOS path of the session, through the layer's C
// run-time DOS calls. Open reports failure in its result (and the optional
// exception record); the constructor with a name, Read, Write, Seek and
// Close throw CFileException with the cause (m_lOsError holds the errno of
// the layer's call).
#pragma once

#include "afx/afxexcept.h"
#include "afx/afxstr.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
  enum { hFileNull = -1 };

  CFile() = default;
  explicit CFile(int hFile) : m_hFile(hFile) {}
  CFile(LPCSTR lpszFileName, UINT nOpenFlags);  // throws on failure
  ~CFile() override;  // closes without throwing
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
  virtual UINT Read(void* lpBuf, UINT nCount);  // fewer at the end of the file
  virtual void Write(const void* lpBuf, UINT nCount);  // all of it, or diskFull
  virtual LONG Seek(LONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  LONG SeekToEnd() { return Seek(0, end); }
  virtual DWORD GetLength() const;
  virtual DWORD GetPosition() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();  // closes, ignoring errors
  const CString& GetFilePath() const { return m_strFileName; }

  int m_hFile = hFileNull;

 protected:
  CString m_strFileName;
};

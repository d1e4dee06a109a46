// Framework exceptions are C++ exceptions thrown as pointers to objects made
// with new (THROW(new CFileException(...)), or the AfxThrow calls). A
// handler written with TRY / CATCH / AND_CATCH / END_CATCH deletes the
// object when it ends, unless it passes it on with THROW_LAST(); a plain
// catch owns the object and ends it with Delete().
#pragma once

#include "afx/afxobj.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  void Delete() { delete this; }
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  explicit CFileException(int cause = none, LONG lOsError = -1) : m_cause(cause), m_lOsError(lOsError) {}
  // The cause for a DOS error number (2 file not found, 3 path not found,
  // 4 too many open files, 5 access denied, 6 invalid handle, ...).
  static int OsErrorToException(LONG lOsError);
  // The cause for a C run-time errno value of the layer's DOS calls.
  static int ErrnoToException(int nErrno);

  int m_cause;
  LONG m_lOsError;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none) : m_cause(cause) {}
  int m_cause;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1);
[[noreturn]] void AfxThrowArchiveException(int cause);

// Deletes a caught exception at the end of its CATCH block unless released.
class AfxExceptionLink {
 public:
  explicit AfxExceptionLink(CException* e) : m_e(e) {}
  ~AfxExceptionLink() {
    if (m_e) m_e->Delete();
  }
  AfxExceptionLink(const AfxExceptionLink&) = delete;
  AfxExceptionLink& operator=(const AfxExceptionLink&) = delete;
  void Release() { m_e = nullptr; }

 private:
  CException* m_e;
};

#define TRY try
#define CATCH(class_name, e) \
  catch (class_name * e) {   \
    AfxExceptionLink afx_exception_link(e);
#define AND_CATCH(class_name, e) \
  }                              \
  catch (class_name * e) {       \
    AfxExceptionLink afx_exception_link(e);
#define END_CATCH }
#define THROW(e) throw(e)
#define THROW_LAST()               \
  do {                             \
    afx_exception_link.Release();  \
    throw;                         \
  } while (0)

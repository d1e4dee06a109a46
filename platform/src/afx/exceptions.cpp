// The framework's exception classes and their throw calls.
#include <cerrno>
#include <new>

#include "afx/afxexcept.h"

// Translates DOS error codes and C run-time errno values into the framework's exception causes,
// and throws exceptions as pointers to heap objects, so handlers catch CException* and not a
// reference.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

int CFileException::OsErrorToException(LONG lOsError) {
  // Several codes share one cause: 32 and 36 both give sharingViolation. Codes not listed become
  // generic, so a caller needing the exact error must look at the number stored beside the cause.
  switch (lOsError) {
    case 0: return none;
    case 2: return fileNotFound;
    case 3: return badPath;
    case 4: return tooManyOpenFiles;
    case 5: return accessDenied;
    case 6: return invalidFile;
    case 15: return badPath;  // invalid drive
    case 16: return removeCurrentDir;
    case 18: return directoryFull;
    case 25: return badSeek;
    case 19: case 20: case 21: case 22: case 23: case 26: case 27: case 29: case 30: case 31: return hardIO;
    case 32: return sharingViolation;
    case 33: return lockViolation;
    case 36: return sharingViolation;  // sharing buffer full
    case 82: return directoryFull;
    default: return generic;
  }
}

int CFileException::ErrnoToException(int nErrno) {
  // Works on errno numbers, which are a different set from the DOS codes above; EEXIST is folded
  // into accessDenied.
  switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case EMFILE: return tooManyOpenFiles;
    case EACCES: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EEXIST: return accessDenied;
    case EINVAL: return badPath;
    default: return generic;
  }
}

// When not even the exception object can be made, bad_alloc stands in for it.
void AfxThrowMemoryException() {
  // The nothrow form returns null on failure, which the next line tests. A handler for CException*
  // does not catch the bad_alloc.
  CMemoryException* e = new (std::nothrow) CMemoryException;
  if (!e) throw std::bad_alloc();
  throw e;
}

void AfxThrowFileException(int cause, LONG lOsError) { throw new CFileException(cause, lOsError); }

void AfxThrowArchiveException(int cause) { throw new CArchiveException(cause); }

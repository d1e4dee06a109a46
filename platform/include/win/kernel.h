// KERNEL: modules and tasks, local and global memory, profile files, string
// helpers, the version and the Windows directory, the Windows file calls,
// temporary files and drive types.
#pragma once

#include <cstdarg>

#include "win/types.h"

// ---- Modules -------------------------------------------------------------
// A module of the suite (program, library, driver, device) describes itself
// with a ModuleDescriptor registered by WIN_MODULE; LoadLibrary and WinExec
// find it by module name, first among the registered ones, then as NAME.so in
// the module directory.
struct ExportEntry {
  WORD ordinal;
  const char* name;
  FARPROC proc;
};

enum ModuleKind { MODULE_PROGRAM = 1, MODULE_LIBRARY = 2, MODULE_DRIVER = 3, MODULE_DEVICE = 4 };

struct ModuleDescriptor {
  const char* name;  // module name, upper case ("FTPLINK")
  int kind;          // ModuleKind
  BOOL (*LibMain)(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize, LPSTR lpszCmdLine);
  int (*WEP)(int nExitType);
  int (*WinMain)(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
  const ExportEntry* exports;
  size_t export_count;
  const void* resources;  // compiled resource data, or null
};

namespace win16 {
// Registers a module's descriptor; called by WIN_MODULE at load time.
void RegisterModule(const ModuleDescriptor* descriptor);
}  // namespace win16

#define WIN_MODULE_CAT2(a, b) a##b
#define WIN_MODULE_CAT(a, b) WIN_MODULE_CAT2(a, b)
#define WIN_MODULE(descriptor)                                                          \
  namespace {                                                                           \
  struct WIN_MODULE_CAT(ModuleRegistrar_, __LINE__) {                                   \
    WIN_MODULE_CAT(ModuleRegistrar_, __LINE__)() { win16::RegisterModule(&descriptor); } \
  } WIN_MODULE_CAT(module_registrar_, __LINE__);                                        \
  }

#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

HINSTANCE LoadLibrary(LPCSTR lpLibFileName);  // < 32: error
void FreeLibrary(HINSTANCE hLibModule);
FARPROC GetProcAddress(HINSTANCE hModule, LPCSTR lpProcName);  // name or MAKEINTRESOURCE(ordinal)
HMODULE GetModuleHandle(LPCSTR lpModuleName);
int GetModuleFileName(HINSTANCE hModule, LPSTR lpFilename, int nSize);
int GetModuleUsage(HINSTANCE hModule);
UINT WinExec(LPCSTR lpCmdLine, UINT nCmdShow);  // >= 32: instance handle
// The thunk is the procedure itself. Where Windows keeps a procedure in a
// LONG (GWL_WNDPROC), it travels as a 32-bit number of the layer's: the
// value GetWindowLong returns, which CallWindowProc and SetWindowLong take
// back (cast to a procedure type or as the LONG itself).
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);
namespace win16 {
LONG ProcToLong(FARPROC proc);     // the procedure's number (0 for null); a number stays itself
FARPROC ProcFromLong(LONG value);  // null for a number never handed out
}  // namespace win16

// ---- Tasks ---------------------------------------------------------------
HTASK GetCurrentTask();
BOOL IsTask(HTASK hTask);
void Yield();
DWORD GetVersion();  // 3.10: low byte 3, next byte 10
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize);
DWORD GetTickCount();
DWORD GetCurrentTime();
DWORD GetWinFlags();
#define WF_PMODE 0x0001
#define WF_ENHANCED 0x0020
#define WF_CPU386 0x0004

// ---- Memory --------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_DISCARDED 0x4000
#define LMEM_INVALID_HANDLE 0x8000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
HGLOBAL GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags);
HGLOBAL GlobalFree(HGLOBAL hMem);  // 0 on success
void* GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
DWORD GlobalSize(HGLOBAL hMem);
UINT GlobalFlags(HGLOBAL hMem);  // lock count in the low byte
HGLOBAL GlobalHandle(const void* p);
#define GlobalDiscard(h) GlobalReAlloc((h), 0L, GMEM_MOVEABLE)

HLOCAL LocalAlloc(UINT uFlags, UINT uBytes);
HLOCAL LocalReAlloc(HLOCAL hMem, UINT uBytes, UINT uFlags);
HLOCAL LocalFree(HLOCAL hMem);  // 0 on success
void* LocalLock(HLOCAL hMem);
BOOL LocalUnlock(HLOCAL hMem);
UINT LocalSize(HLOCAL hMem);
UINT LocalFlags(HLOCAL hMem);
HLOCAL LocalHandle(const void* p);
#define LocalDiscard(h) LocalReAlloc((h), 0, LMEM_MOVEABLE)

// ---- Profile files -------------------------------------------------------
// A bare file name means the Windows directory; sections and keys match
// without regard to case; a NULL key lists the keys, a NULL value deletes.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---- Strings -------------------------------------------------------------
int wsprintf(LPSTR buffer, LPCSTR format, ...);  // at most 1024 bytes, as Windows
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int max);  // copies at most max-1 and a NUL
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrlen(LPCSTR s);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR s);  // a pointer with a zero high word converts one character
LPSTR AnsiLower(LPSTR s);
UINT AnsiUpperBuff(LPSTR s, UINT len);
UINT AnsiLowerBuff(LPSTR s, UINT len);
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);
void AnsiToOem(LPCSTR src, LPSTR dest);
void OemToAnsi(LPCSTR src, LPSTR dest);
void AnsiToOemBuff(LPCSTR src, LPSTR dest, UINT len);
void OemToAnsiBuff(LPCSTR src, LPSTR dest, UINT len);
BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);

// ---- Windows file calls --------------------------------------------------
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_CREATE 0x1000
#define OF_EXIST 0x4000
#define OF_DELETE 0x0200
#define OF_PARSE 0x0100
#define OF_VERIFY 0x0400
#define OF_SEARCH 0x0400
#define OF_CANCEL 0x0800
#define OF_PROMPT 0x2000
#define OF_REOPEN 0x8000

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attribute);
UINT _lread(HFILE file, void* buffer, UINT count);
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _hread(HFILE file, void* buffer, LONG count);
LONG _hwrite(HFILE file, const void* buffer, LONG count);
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);

// OpenFile: a name without a directory is searched for in the current
// directory, the Windows directory and the system directory (unless it is
// being created); szPathName receives the full DOS path, nErrCode the DOS
// error of a failure. OF_EXIST opens and closes, OF_DELETE deletes, OF_PARSE
// only fills the record; OF_PROMPT has no one to ask and is ignored.
#define OFS_MAXPATHNAME 128
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  UINT nErrCode;
  BYTE reserved[4];  // the file's DOS date and time
  char szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;
HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT wStyle);

// Temporary files live in C:\WINDOWS\TEMP, or in the root of the drive given
// with TF_FORCEDRIVE. A unique number of 0 makes (and creates) a new name.
#define TF_FORCEDRIVE 0x80
BYTE GetTempDrive(char cDriveLetter);
int GetTempFileName(BYTE cDriveLetter, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

// ---- Drives --------------------------------------------------------------
// As Windows 3.1 reports them: a CD-ROM (a network redirector to DOS) is
// remote and a RAM disk fixed; 0 = a drive that is not there.
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
UINT GetDriveType(int nDrive);  // 0 = A:

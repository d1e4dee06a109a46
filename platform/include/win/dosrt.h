// The DOS C run time's file calls with their Microsoft C names: files by
// small DOS handles, directories, drives, file status and directory search,
// all on DOS paths of the session. Include as "win/dosrt.h".
//
// Failures return -1 (or NULL) and set errno to the DOS C values (ENOENT,
// EACCES, EMFILE, EBADF, EEXIST, EINVAL, ENOSPC, EXDEV). A file opened
// without _O_BINARY is in text mode, as the C run time's default: reading
// turns CR LF into LF and stops at Ctrl-Z, writing turns LF into CR LF.
//
// Directory search lists the host names that are valid 8.3 names as they
// are (their case kept); longer host names are left out, as DOS could not
// show them. "." and ".." are listed in a directory other than a root.
#pragma once

#include <cerrno>
#include <cstddef>

#include "win/types.h"

// The host C library may name the time fields of its own stat record by
// macros; the DOS record below has plain fields of these names.
#ifdef st_atime
#undef st_atime
#endif
#ifdef st_mtime
#undef st_mtime
#endif
#ifdef st_ctime
#undef st_ctime
#endif

// ---- Open flags and modes --------------------------------------------------
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000

#define _SH_COMPAT 0x00
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// ---- Files by handle -------------------------------------------------------
int _open(const char* path, int oflag, int pmode = _S_IREAD | _S_IWRITE);
int _sopen(const char* path, int oflag, int shflag, int pmode = _S_IREAD | _S_IWRITE);
int _creat(const char* path, int pmode);  // write access, truncates, text mode
int _read(int handle, void* buffer, unsigned int count);
int _write(int handle, const void* buffer, unsigned int count);
// Positions and sizes are 32-bit LONGs, as in DOS.
LONG _lseek(int handle, LONG offset, int origin);
LONG _tell(int handle);
LONG _filelength(int handle);
int _close(int handle);
int _eof(int handle);  // 1 at the end, 0 before it, -1 for a bad handle

// ---- Names, directories and drives ------------------------------------------
int _unlink(const char* path);
int _rename(const char* oldname, const char* newname);
int _mkdir(const char* path);
int _rmdir(const char* path);
int _chdir(const char* path);  // also sets the current directory of another drive
char* _getcwd(char* buffer, int maxlen);  // NULL buffer: allocated with malloc
char* _getdcwd(int drive, char* buffer, int maxlen);  // drive 0 = current, 1 = A:
int _getdrive();  // 1 = A:
int _chdrive(int drive);  // 0 on success, -1 for a drive that is not there
int _access(const char* path, int mode);  // mode 0 exists, 2 write, 4 read, 6 both

struct _stat {
  unsigned short st_dev;  // drive number, 0 = A:
  unsigned short st_ino;
  unsigned short st_mode;  // _S_IFDIR or _S_IFREG with _S_IREAD, _S_IWRITE, _S_IEXEC
  short st_nlink;
  short st_uid;
  short st_gid;
  unsigned short st_rdev;
  LONG st_size;
  LONG st_atime;  // seconds since 1970; DOS keeps one time, so the three are the same
  LONG st_mtime;
  LONG st_ctime;
};
int _stat(const char* path, struct _stat* buffer);

// ---- Directory search --------------------------------------------------------
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

struct find_t {
  char reserved[21];  // the search's state
  char attrib;
  unsigned short wr_time;  // DOS format: hours << 11 | minutes << 5 | seconds / 2
  unsigned short wr_date;  // DOS format: (year - 1980) << 9 | month << 5 | day
  LONG size;
  char name[13];
};
// 0 on success, else the DOS error (2, 3, 18) with errno ENOENT. A search
// ends by itself when findnext reports no more files.
unsigned _dos_findfirst(const char* path, unsigned attributes, struct find_t* buffer);
unsigned _dos_findnext(struct find_t* buffer);

struct diskfree_t {
  unsigned total_clusters;
  unsigned avail_clusters;
  unsigned sectors_per_cluster;
  unsigned bytes_per_sector;
};
// drive 0 = current, 1 = A:; 0 on success, else the DOS error with errno EINVAL.
unsigned _dos_getdiskfree(unsigned drive, struct diskfree_t* diskspace);

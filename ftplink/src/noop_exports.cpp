// Exports that keep their names and ordinals in the table but do nothing:
// each takes its arguments and returns 0.
#include "session.h"

int ASYNCFTPRENAMEFILE(FtpHandle, LPCSTR, LPCSTR, HWND, UINT) { return 0; }
int FTPGETLIST(FtpHandle, LPCSTR, LPSTR, int) { return 0; }
int FTPFILENLIST(FtpHandle, LPCSTR, LPSTR, int) { return 0; }
int FTPSENDFILE(FtpHandle, LPCSTR, LPCSTR, int) { return 0; }
int ASYNCFTPABORT(FtpHandle, int) { return 0; }
int FTPAPPENDFILE(FtpHandle, LPCSTR, LPCSTR, int) { return 0; }
int ASYNCFTPSENDPASSWORD(FtpHandle, LPCSTR, HWND, UINT) { return 0; }
int ASYNCFTPSETTYPE(FtpHandle, int) { return 0; }
int ASYNCFTPSENDACCOUNT(FtpHandle, LPCSTR, HWND, UINT) { return 0; }
int ASYNCFTPCDUP(FtpHandle, HWND, UINT) { return 0; }
int FTPRECVFILE(FtpHandle, LPCSTR, LPCSTR, int) { return 0; }
int ASYNCFTPCANCEL(FtpHandle, int) { return 0; }
int ASYNCFTPMKD(FtpHandle, LPCSTR, HWND, UINT) { return 0; }
int ASYNCFTPDELETEFILE(FtpHandle, LPCSTR, HWND, UINT) { return 0; }
int ASYNCFTPRMD(FtpHandle, LPCSTR, HWND, UINT) { return 0; }

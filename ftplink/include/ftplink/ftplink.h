// FTPLINK: the suite's FTP client protocol library. A caller takes one of
// fifteen session handles, opens a control connection, logs in, sends
// commands and moves files, either with blocking calls or with asynchronous
// calls whose outcome is posted to a window of the caller. Callers normally
// bind these functions by ordinal (LoadLibrary("FTPLINK"), GetProcAddress).
#pragma once

#include "windows.h"

// A session handle: 0 to 14.
typedef int16_t FtpHandle;
// What the library returns or posts: 0, 331/332 during login, 1001..1047,
// or (in a completion notice only) a Windows Sockets error number.
typedef int16_t FtpResult;

// One more than the highest handle. FtpHandle is signed, so a range check needs both ends: 0 and
// 14 pass, -1 and 15 do not.
#define FTP_MAX_SESSIONS 15

// Transfer types.
#define FTPTYPE_ASCII 1
#define FTPTYPE_BINARY 2

// ---- Results --------------------------------------------------------------
#define FTPRES_OK 0
// This and the next value are the FTP reply codes of the same number. They ask for a further login
// step, so a caller that takes every nonzero result for a failure would give up halfway through a
// login.
#define FTPRES_NEED_PASSWORD 331
#define FTPRES_NEED_ACCOUNT 332

// The library's own errors start above the three-digit FTP reply codes and end below 10000, where
// the Windows Sockets errors begin. One FtpResult can therefore carry all three kinds without
// overlap, and all of them fit in 16 signed bits. The numbers have gaps, such as 1015 and 1017 to
// 1019, so they cannot index a table directly.
#define FTPERR_NEGATIVE_REPLY 1001
#define FTPERR_HOST_UNKNOWN 1002
#define FTPERR_BAD_HANDLE 1003
#define FTPERR_CONNECT_FAILED 1004
#define FTPERR_BAD_FILENAME 1005
#define FTPERR_ALREADY_CONNECTED 1006
#define FTPERR_SOCKET 1007
#define FTPERR_SOCKET_OPTION 1008
#define FTPERR_ASYNC_SELECT 1009
#define FTPERR_TYPE_FAILED 1010
#define FTPERR_NO_GREETING 1011
#define FTPERR_DATA_CLOSED 1012
#define FTPERR_NOT_CONNECTED 1013
#define FTPERR_NOT_OPEN 1014
#define FTPERR_EMPTY_USER 1016
#define FTPERR_TRANSFER_REFUSED 1020
#define FTPERR_DATA_BUSY 1021
#define FTPERR_TIMEOUT 1023
#define FTPERR_SERVICE_UNAVAILABLE 1024
#define FTPERR_LOGIN_REFUSED 1025
#define FTPERR_GETSOCKNAME_CONTROL 1026
#define FTPERR_GETSOCKNAME_DATA 1027
#define FTPERR_BIND 1028
#define FTPERR_DATA_RECV 1030
#define FTPERR_LISTEN 1031
#define FTPERR_VERBOSE_OFF 1033
#define FTPERR_ABORTED 1034
#define FTPERR_UNEXPECTED_REPLY 1035
#define FTPERR_LOOKUP_FAILED 1037
#define FTPERR_LOCAL_READ 1038
#define FTPERR_DISK_FULL 1039
#define FTPERR_LOCAL_WRITE 1040
#define FTPERR_ACCESS_DENIED 1041
#define FTPERR_TOO_MANY_FILES 1042
#define FTPERR_FILE_NOT_FOUND 1043
#define FTPERR_OPEN_FAILED 1044
#define FTPERR_BUSY 1045
#define FTPERR_BAD_ARGUMENT 1046
#define FTPERR_REPLY_SEQUENCE 1047

// ---- Exports (ordinal in the comment) -------------------------------------
BOOL FTPABORT(FtpHandle h);                                                          // 1
// Callers bind by number, so an ordinal must stay with its function: a changed one makes
// GetProcAddress return a different function, with no error when the caller is built. The window
// and message at the end of an asynchronous call say where its outcome is posted.
int ASYNCFTPRENAMEFILE(FtpHandle h, LPCSTR from, LPCSTR to, HWND hwnd, UINT msg);    // 2
BOOL FTPCANCEL(FtpHandle h);                                                         // 3
BOOL FTPCWD(FtpHandle h, LPCSTR directory);                                          // 4
BOOL FTPCDUP(FtpHandle h);                                                           // 5
// The ignored argument is still part of the call, since a caller bound through GetProcAddress
// passes it. Dropping it would make the two sides disagree about the arguments.
FtpResult FTPCLOSECONNECTION(FtpHandle h, int ignored);                              // 6
BOOL FTPDELETEFILE(FtpHandle h, LPCSTR name);                                        // 7
BOOL ASYNCFTPSENDUSERNAME(FtpHandle h, LPCSTR user, HWND hwnd, UINT msg);            // 8
// size describes the caller's buffer; ASYNCFTPPWD below takes no buffer, just a window and a
// message.
BOOL FTPPWD(FtpHandle h, LPSTR buffer, int size);                                    // 9
// The handle comes back through the pointer, and the return value tells whether there was one.
// With fifteen handles for all callers, each should go back through FTPRELEASEHANDLE.
BOOL FTPGETHANDLE(FtpHandle FAR* phandle);                                           // 10
int FTPGETLIST(FtpHandle h, LPCSTR path, LPSTR buffer, int size);                    // 11
BOOL FTPMKD(FtpHandle h, LPCSTR directory);                                          // 12
FtpResult FTPOPENCONNECTION(FtpHandle h, LPCSTR host, int ignored);                  // 13
BOOL ASYNCFTPPWD(FtpHandle h, HWND hwnd, UINT msg);                                  // 14
BOOL FTPRELEASEHANDLE(FtpHandle h);                                                  // 15
BOOL FTPRMD(FtpHandle h, LPCSTR directory);                                          // 16
BOOL FTPRENAMEFILE(FtpHandle h, LPCSTR from, LPCSTR to);                             // 17
// The login step that FTPRES_NEED_ACCOUNT asks for.
FtpResult FTPSENDACCOUNT(FtpHandle h, LPCSTR account);                               // 18
int FTPFILENLIST(FtpHandle h, LPCSTR path, LPSTR buffer, int size);                  // 19
FtpResult FTPSENDPASSWORD(FtpHandle h, LPCSTR password);                             // 20
// Comes before FTPSENDPASSWORD in a login, although its ordinal is higher. FTPRES_NEED_PASSWORD
// calls for the password next.
FtpResult FTPSENDUSERNAME(FtpHandle h, LPCSTR user);                                 // 21
int FTPSETTYPE(FtpHandle h, int type);                                               // 22
// Port numbers reach 65535, which a signed 16-bit argument could not hold.
FtpResult FTPSETPORT(FtpHandle h, UINT port);                                        // 23
FtpResult FTPSETVERBOSE(FtpHandle h, BOOL on, HWND hwnd, UINT msg);                  // 24
FtpResult FTPREMOTEHELP(FtpHandle h, LPCSTR topic);                                  // 25
FtpResult FTPQUOTE(FtpHandle h, LPCSTR text);                                        // 26
FtpResult FTPQUERYCONN(FtpHandle h);                                                 // 27
// A LONG can report values above 32767, the most an FtpResult can carry.
LONG FTPQUERYXFER(FtpHandle h);                                                      // 28
FtpResult FTPSETLOSTCONNMSG(FtpHandle h, HWND hwnd, UINT msg);                       // 29
LRESULT FTPLINKWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);           // 30
// The source comes first: local then remote when sending or appending, but remote then local in
// FTPRECVFILE. Both are plain strings, so the compiler does not notice when they are swapped.
int FTPSENDFILE(FtpHandle h, LPCSTR local, LPCSTR remote, int type);                 // 31
int ASYNCFTPABORT(FtpHandle h, int ignored);                                         // 32
int FTPAPPENDFILE(FtpHandle h, LPCSTR local, LPCSTR remote, int type);               // 33
int ASYNCFTPSENDPASSWORD(FtpHandle h, LPCSTR password, HWND hwnd, UINT msg);         // 34
// Takes no window or message, unlike most of the asynchronous calls here, so this call itself
// names no place for a notice.
int ASYNCFTPSETTYPE(FtpHandle h, int type);                                          // 35
int ASYNCFTPSENDACCOUNT(FtpHandle h, LPCSTR account, HWND hwnd, UINT msg);           // 36
int ASYNCFTPCDUP(FtpHandle h, HWND hwnd, UINT msg);                                  // 37
int FTPRECVFILE(FtpHandle h, LPCSTR remote, LPCSTR local, int type);                 // 38
// 39 is LIBMAIN (below)
int ASYNCFTPCANCEL(FtpHandle h, int ignored);                                        // 40
// The numbering steps from 40 to 42 here and later from 46 to 101. Closing these gaps would shift
// the ordinals callers bind to.
BOOL ASYNCFTPCLOSECONNECTION(FtpHandle h, HWND hwnd, UINT msg);                      // 42
int ASYNCFTPMKD(FtpHandle h, LPCSTR directory, HWND hwnd, UINT msg);                 // 43
int ASYNCFTPDELETEFILE(FtpHandle h, LPCSTR name, HWND hwnd, UINT msg);               // 44
int ASYNCFTPRMD(FtpHandle h, LPCSTR directory, HWND hwnd, UINT msg);                 // 45
BOOL ASYNCFTPCWD(FtpHandle h, LPCSTR directory, HWND hwnd, UINT msg);                // 46
BOOL ASYNCFTPAPPENDFILE(FtpHandle h, LPCSTR local, LPCSTR remote, int type, HWND hwnd, UINT msg);  // 101
// The buffer belongs to the caller and must stay valid until the notice arrives, as the list is
// still being fetched when the call returns. size is unsigned here but signed in FTPFILENLIST.
BOOL ASYNCFTPFILENLIST(FtpHandle h, LPCSTR path, LPSTR buffer, UINT size, int flags, HWND hwnd,
                       UINT msg);                                                    // 102
BOOL ASYNCFTPGETLIST(FtpHandle h, LPCSTR path, LPSTR buffer, UINT size, int flags, HWND hwnd,
                     UINT msg);                                                      // 103
// Takes in one call what FTPOPENCONNECTION, FTPSENDUSERNAME, FTPSENDPASSWORD and FTPSENDACCOUNT
// take separately, with one window and message for the outcome.
BOOL ASYNCFTPLOGIN(FtpHandle h, LPCSTR host, LPCSTR user, LPCSTR password, LPCSTR account, HWND hwnd,
                   UINT msg);                                                        // 104
BOOL ASYNCFTPOPENCONNECTION(FtpHandle h, LPCSTR host, HWND hwnd, UINT msg);          // 105
// Remote comes before local here, the reverse of the sending call below.
BOOL ASYNCFTPRECVFILE(FtpHandle h, LPCSTR remote, LPCSTR local, int type, HWND hwnd, UINT msg);    // 106
BOOL ASYNCFTPSENDFILE(FtpHandle h, LPCSTR local, LPCSTR remote, int type, HWND hwnd, UINT msg);    // 107

// The library's start and end (ordinals 39 and 500). Kept in a namespace of
// their own so that they never clash with another module's entry points.
namespace ftplink {
// Runs when the library is loaded; by the Windows convention a zero return makes the load fail.
BOOL LIBMAIN(HINSTANCE instance, WORD data_segment, WORD heap_size, LPSTR command_line);  // 39
// Windows calls this as the library is unloaded, and exit_type tells whether just the library or
// the whole system is ending.
int WEP(int exit_type);                                                                    // 500
}  // namespace ftplink

// FTPDLINK, the FTP server engine: a listener on TCP port 21, thirty session
// slots and the whole FTP protocol side of a server. It asks the application
// that loads it for every login and file-system decision: one WM_FTPDNOTIFY
// per command to the slot's window, answered with an FtpdVerdict.
#pragma once

#include "windows.h"

// A session slot, 0..29; -1 when no slot is free.
typedef int FtpdSessionHandle;

// Command codes: wParam of WM_FTPDNOTIFY.
#define FTPD_CMD_USER 274
#define FTPD_CMD_PASS 275
#define FTPD_CMD_ACCT 276
#define FTPD_CMD_REIN 277
#define FTPD_CMD_QUIT 278
#define FTPD_CMD_PORT 279
#define FTPD_CMD_PASV 280
#define FTPD_CMD_TYPE 281
#define FTPD_CMD_STRU 282
#define FTPD_CMD_MODE 283
#define FTPD_CMD_RETR 284
#define FTPD_CMD_STOR 285
#define FTPD_CMD_APPE 286
#define FTPD_CMD_MLFL 287
#define FTPD_CMD_MAIL 288
#define FTPD_CMD_MSND 289
#define FTPD_CMD_MSOM 290
#define FTPD_CMD_MSAM 291
#define FTPD_CMD_MRSQ 292
#define FTPD_CMD_MRCP 293
#define FTPD_CMD_ALLO 294
#define FTPD_CMD_REST 295
#define FTPD_CMD_RNFR 296
#define FTPD_CMD_RNTO 297
#define FTPD_CMD_ABOR 298
#define FTPD_CMD_DELE 299
#define FTPD_CMD_CWD 300
#define FTPD_CMD_LIST 301
#define FTPD_CMD_NLST 302
#define FTPD_CMD_SITE 303
#define FTPD_CMD_STAT 304
#define FTPD_CMD_HELP 305
#define FTPD_CMD_NOOP 306
#define FTPD_CMD_MKD 307
#define FTPD_CMD_RMD 308
#define FTPD_CMD_PWD 309
#define FTPD_CMD_XCUP 310
#define FTPD_CMD_LOG 312

// Verdicts: the application's answer to WM_FTPDNOTIFY. Only the "OK" verdict
// of a command lets it go ahead; every other answer is a refusal.
#define FTPD_HANDLED 1
#define FTPD_USER_NEEDPASS 10
#define FTPD_USER_OK 11
#define FTPD_USER_UNKNOWN 12
#define FTPD_NOT_LOGGED_IN 13
#define FTPD_PASS_OK 14
#define FTPD_PASS_BAD 15
#define FTPD_CWD_NODIR 16
#define FTPD_CWD_OK 17
#define FTPD_CWD_DENIED 18
#define FTPD_RENAME_DENIED 19
#define FTPD_RENAME_OK 20
#define FTPD_RETR_DENIED 21
#define FTPD_RETR_OK 22
#define FTPD_STOR_DENIED 23
#define FTPD_STOR_OK 24
#define FTPD_DELE_DENIED 25
#define FTPD_DELE_OK 26
#define FTPD_MKD_FAILED 27
#define FTPD_MKD_OK 28
#define FTPD_MKD_DENIED 29
#define FTPD_RMD_FAILED 30
#define FTPD_RMD_OK 31
#define FTPD_RMD_DENIED 32
#define FTPD_USER_REJECTED 33

// Sizes of the notice buffers the application may rewrite in place.
#define FTPD_PATH_BUFFER 260
#define FTPD_PWD_BUFFER 261
#define FTPD_WORD_BUFFER 301
#define FTPD_TRANSFER_BUFFER 2048
#define FTPD_LIST_BUFFER 2148

// The exports (imported by name).
BOOL SETSESSIONWINDOW(FtpdSessionHandle handle, HWND hwnd);
BOOL SETCOMMANDNOTIFYMSG(FtpdSessionHandle handle, UINT message);
BOOL RELEASESESSIONHANDLE(FtpdSessionHandle handle);
FtpdSessionHandle GETSESSIONHANDLE();
LRESULT FTPDLINKWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
int SETSERVICEFLAG(int flag);
BOOL SERVERSTARTUP();
void SERVERCLEANUP();
BOOL QUERYCLIENTNAME(FtpdSessionHandle handle, LPSTR buffer);

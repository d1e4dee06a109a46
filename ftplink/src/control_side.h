// Routines of the control side that only the control side's own files share:
// the opens' steps, the asynchronous reply path, the login continuation and
// the reply handlers of the command table.
#pragma once

#include "session.h"

// Up to ten IPv4 addresses (network order) of a host, in the host entry's order.
struct AddressList {
  uint32_t address[FTP_MAX_ADDRESSES];
  int count;
};
void AddressListFromHost(const hostent* host, AddressList* list);
// gethostbyname without dispatching this task's messages meanwhile.
hostent* LookUpHostQuietly(const char* name);
// A zero-time select() for writability.
bool IsWritableNow(SOCKET s);

// True when "word argument" CR LF fits the command area and holds no CR/LF.
bool FitsCommand(const char* word, const char* argument);

// Asynchronous open: connect notice (FTPSOCK_CONNECTING) and lookup done.
void OnConnectNotice(FtpSession* s, WORD event, WORD error);
void OnLookupDone(FtpSession* s, LPARAM lParam);
// Reply of an asynchronous command (FTPSOCK_AWAIT_REPLY).
void OnCommandReply(FtpSession* s, WORD event, WORD error);
// The open inside ASYNCFTPLOGIN has ended (WM_FTPLOGIN_STEP).
void OnLoginStep(FtpSession* s, WPARAM result);

// Reply handlers of the command table.
void AsyncCloseReply(FtpSession* s, FtpResult result);  // QUIT
void LoginReply(FtpSession* s, FtpResult result);       // USER, PASS, ACCT
void PwdReply(FtpSession* s, FtpResult result);         // PWD
void CwdReply(FtpSession* s, FtpResult result);         // CWD

// A running operation holds the session: a command, a transfer or listing
// handler, or a login.
inline bool IsBusy(const FtpSession* s) {
  return s->command_state != FTPCMD_NONE || s->busy_mark || s->login_mode;
}

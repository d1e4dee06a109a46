// FTPLINK's data side, shared by its own files: the active-mode (PORT) data
// connection, the progress of a running transfer or listing, its end, the
// inactivity timer and the local file.
//
// A transfer moves data only when two things hold: the server has connected
// the data channel (accepted and checked), and the data command has been
// accepted with a preliminary (1xx) reply. The server may do either first.
// It ends when the data has ended and the final reply has been read; that
// reply decides the result.
#pragma once

#include "session.h"

// ---- Progress of the running transfer or listing (transfer_flags) ----------
#define FTPXFER_COMMAND_SENT 0x0001   // PORT accepted, the data command is on its way
#define FTPXFER_PRELIMINARY 0x0002    // the data command got its 1xx: data may flow
#define FTPXFER_FINAL 0x0004          // the final reply has been read
#define FTPXFER_REFUSED 0x0008        // ... and it was a 4xx or 5xx
#define FTPXFER_ACCEPTED 0x0010       // the data connection is accepted
#define FTPXFER_DATA_DONE 0x0020      // the data connection has ended and is closed
#define FTPXFER_CONTROL_LOST 0x0040   // the server closed the control connection after its final reply
#define FTPXFER_TIMER 0x0080          // the inactivity timer runs

// At most this much is moved per data-socket event, so that the program's
// message loop keeps running during a long transfer.
constexpr DWORD kEventBudget = FTP_TRANSFER_SIZE;
// The data connection's send buffer in the stack.
constexpr int kDataSendBuffer = 1024 * 1024;

inline bool IsDataCommand(int command) {
  return command == FTPCMD_LIST || command == FTPCMD_NLST || command == FTPCMD_RETR ||
         command == FTPCMD_STOR || command == FTPCMD_APPE;
}
inline bool IsListing(int command) { return command == FTPCMD_LIST || command == FTPCMD_NLST; }
inline bool IsUpload(int command) { return command == FTPCMD_STOR || command == FTPCMD_APPE; }

// ---- The data connection (data_port.cpp) ---------------------------------------
// Opens the listener on the control connection's local address, announces
// it with PORT and selects FD_ACCEPT. 0, or the result of the failed step
// (the listener is closed then).
FtpResult StartDataConnection(FtpSession* s);
// Control-socket event in FTPSOCK_AWAIT_PORT: the PORT reply; on success the
// data command goes out.
void OnPortReply(FtpSession* s, WORD event, WORD error);
// Data-socket event in FTPSOCK_DATA_LISTENING: accepts the server's
// connection (only from the control connection's peer).
void OnDataAccept(FtpSession* s, WORD event, WORD error);

// ---- Flow and end (data_flow.cpp) ------------------------------------------------
// Lets the data move once both the connection and the 1xx are there:
// selects the data socket's events and, for reading commands, runs the data
// handler at once.
void StartDataFlow(FtpSession* s);
// Selects events on the data socket, retried while WSAEINPROGRESS within the
// time-out. False when the selection failed.
bool SelectDataRetrying(FtpSession* s, long events);
// Cancels the data socket's notices (data event mask 0).
void PauseDataNotices(FtpSession* s);
// The data connection has ended (closed here): completes the transfer when
// its final reply is there, else waits for it.
void OnDataEnded(FtpSession* s);
// Completes a transfer whose data has ended and whose final reply is read:
// one notice, the session back to idle.
void CompleteTransfer(FtpSession* s);
// Ends the running transfer or listing with a failure: the data socket and
// the local file closed, the session idle (when still connected), one
// notice (result, lParam). With abort_server the server is told with ABOR
// and its replies are read (bounded by the time-out).
void FailTransfer(FtpSession* s, FtpResult result, LPARAM lParam, bool abort_server);
// Clears every trace of the data operation: flags, states, masks, timer,
// busy mark, command state -1. Leaves the control connection as it is.
void ResetDataSide(FtpSession* s);

// ---- Replies of the data command (data_replies.cpp) -------------------------------
// Control-socket event in FTPSOCK_AWAIT_XFER_REPLY, FTPSOCK_AWAIT_STORE_REPLY or
// FTPSOCK_FINISHED: reads every reply the event brought and acts on it.
void OnTransferReplies(FtpSession* s, WORD event, WORD error);

// ---- Abort (abort_replies.cpp) -------------------------------------------------------
// Sends ABOR (one send), closes the data socket at once, and reads the
// replies the server owes and no more: the reply of the exchange under way
// (control_state as it was: PORT or an asynchronous command), the final
// reply of a data command not yet read (1xx skipped), then ABOR's own;
// each to the verbose channel; the whole read bounded by the time-out. A
// 225 ends the read: the server had nothing moving and answers ABOR alone.
void AbortOnServer(FtpSession* s, WORD control_state);

// ---- Inactivity timer (data_timer.cpp) -----------------------------------------------
void StartInactivityTimer(FtpSession* s);  // (re)starts the 60-second period
void NoteActivity(FtpSession* s);          // an event: the period starts again
void StopInactivityTimer(FtpSession* s);

// ---- Starting a transfer (transfer_start.cpp) --------------------------------------
// The checks shared by the three file transfers, in the order the caller
// sees them; 0 when the transfer may start.
FtpResult CheckTransferCall(FtpSession* s, const char* local, const char* remote);
// The start every file transfer call shares: the handle and the call
// checked (a failure is posted to hwnd and null returned), pending control
// input discarded, the abort mark cleared and the completion notice set.
FtpSession* BeginTransferCall(FtpHandle h, const char* local, const char* remote, HWND hwnd, UINT msg);
// Sends TYPE when the wanted type differs from the server's (or is not yet
// known on this connection). 0 or FTPERR_TYPE_FAILED.
FtpResult SetTransferType(FtpSession* s, int type);
// The data has ended: the transfer's length in whole seconds replaces the
// start tick.
void FreezeTransferTime(FtpSession* s);
// Formats the two statistics lines (byte count, seconds, throughput) from
// the frozen time and sends them to the verbose channel; returns the
// throughput in bytes per second.
DWORD SendStatistics(FtpSession* s);

// ---- The local file (transfer_local_file.cpp) ---------------------------------------
// Opens the local file: for writing (created or truncated, binary, denying
// others) or for reading (binary, denying writers). 0 or the errno result.
FtpResult OpenLocalFile(FtpSession* s, const char* name, bool for_writing);
// "con" or "con." in any case: the console device, never a transfer file.
bool IsConsoleName(const char* name);

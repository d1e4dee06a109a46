// FTPLINK's inside: the session record, the library's data segment, the
// socket states, the command table and the routines shared by the control
// side (connections, replies, commands, login) and the data side (PORT data
// connections, listings, transfers, abort, cancel, inactivity timer).
//
// NOTE TO THE DATA SIDE: the functions under "Implemented by the data side"
// at the end of this file are yours to define in your own files
// (data_*.cpp, transfer_*.cpp, listing_*.cpp, abort*.cpp). Until you do,
// data_stubs.cpp holds stand-ins so that the library links; remove each
// stand-in from data_stubs.cpp as your definition lands (delete the file
// when it is empty). The layout of FtpSession and the contracts below stay
// stable; ask before changing them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ftplink/ftplink.h"
#include "win/winsock.h"
#include "windows.h"

// ---- Socket states (control state and data state) -------------------------
#define FTPSOCK_CONNECTING 1026
#define FTPSOCK_AWAIT_REPLY 1027
#define FTPSOCK_AWAIT_PORT 1028
#define FTPSOCK_DATA_LISTENING 1029
#define FTPSOCK_DATA_ACTIVE 1031
#define FTPSOCK_IDLE 1034
#define FTPSOCK_AWAIT_XFER_REPLY 1035
#define FTPSOCK_FINISHED 1036
#define FTPSOCK_AWAIT_STORE_REPLY 1037
#define FTPSOCK_CLOSING 1038
// A control state in which every event is ignored (used while cancelling).
#define FTPSOCK_IGNORE 1

// ---- Connect phases --------------------------------------------------------
#define FTPCONN_NONE 0
#define FTPCONN_LOOKUP 1
#define FTPCONN_CONNECTING 2
#define FTPCONN_CONNECTED 3

// ---- Messages of the hidden window ------------------------------------------
#define WM_FTPSOCK_CONTROL 101            // control-socket notices (wParam socket)
#define WM_FTPSOCK_DATA 102               // data-socket notices (wParam socket)
#define WM_FTPLOOKUP_DONE (WM_USER + 1)   // asynchronous host lookup finished
#define WM_FTPLOGIN_STEP (WM_USER + 9)    // open finished inside ASYNCFTPLOGIN

// ---- Command states (index into the command table) -------------------------
enum FtpCommandIndex : int16_t {
  FTPCMD_NONE = -1,
  FTPCMD_QUIT = 0,
  FTPCMD_ABOR = 1,
  FTPCMD_TYPE = 2,
  FTPCMD_SYST = 3,
  FTPCMD_PORT = 4,
  FTPCMD_USER = 5,
  FTPCMD_PASS = 6,
  FTPCMD_ACCT = 7,
  FTPCMD_PWD = 8,
  FTPCMD_CWD = 9,
  FTPCMD_CDUP = 10,
  FTPCMD_MKD = 11,
  FTPCMD_RMD = 12,
  FTPCMD_RNFR = 13,
  FTPCMD_RNTO = 14,
  FTPCMD_LIST = 15,
  FTPCMD_NLST = 16,
  FTPCMD_DELE = 17,
  FTPCMD_RETR = 18,
  FTPCMD_STOR = 19,
  FTPCMD_APPE = 20,
  FTPCMD_OPEN = 21,
  FTPCMD_QUOTE = 22,
  FTPCMD_HELP = 23,
  FTPCMD_COUNT = 24
};

// ---- Sizes -----------------------------------------------------------------
#define FTP_REPLY_LINE_SIZE 128   // 127 characters and a NUL
#define FTP_ARGUMENT_SIZE 256
#define FTP_RECEIVE_SIZE 1024
#define FTP_HOST_SIZE 256
#define FTP_LOGIN_TEXT_SIZE 40    // user, password, account: 39 characters and a NUL
#define FTP_TYPE_NAME_SIZE 32
#define FTP_SCRATCH_SIZE 2048
#define FTP_CHUNK_SIZE 1452       // data chunk at the start of the scratch area
#define FTP_SCRATCH_COMMAND 1024  // command text and first statistics line
#define FTP_SCRATCH_STATS2 1536   // second statistics line
#define FTP_MAX_ADDRESSES 10
#define FTP_INACTIVITY_MS 60000
#define FTP_TRANSFER_SIZE 65536  // the data side's buffer for one recv()/send() and one file read or write

// ---- The session record ------------------------------------------------------
// One per handle, in shareable global memory, locked for the handle's life.
struct FtpSession {
  WORD port;                          // 1  control port of the next open (21)
  HWND hidden_window;                 // 2  socket, timer, lookup and login messages
  HWND completion_window;             // 3  WM_FTPNOTIFY of the running asynchronous call
  HWND verbose_window;                // 4  WM_FTPVERBOSE
  HWND lostconn_window;               // 5  WM_FTPLOSTCONN (0 = none)
  HWND login_window;                  // 6  final notice of ASYNCFTPLOGIN
  WORD completion_msg;                // 7
  WORD verbose_msg;                   // 8
  WORD lostconn_msg;                  // 9
  WORD login_msg;                     // 10
  HANDLE lookup_task;                 // 11 running WSAAsyncGetHostByName; 0 = none
  WORD connect_phase;                 // 12 FTPCONN_*
  WORD control_state;                 // 13 0 or FTPSOCK_*
  WORD data_state;                    // 14 0 or FTPSOCK_*
  int16_t command_state;              // 15 FtpCommandIndex; -1 = none
  DWORD control_event_mask;           // 16 events last selected for the control socket
  DWORD data_event_mask;              // 17 events last selected for the data socket
  WORD abort_mark;                    // 18 set by FTPABORT / FTPCANCEL
  SOCKET control_socket;              // 19 INVALID_SOCKET = none
  SOCKET data_socket;                 // 20 listener, then data connection; INVALID_SOCKET = none
  WORD upload_result;                 // 21
  WORD reply_counter;                 // 22
  WORD reply_class;                   // 23 1..5, 0 = none
  char reply_line[FTP_REPLY_LINE_SIZE];  // 24 last reply line, NUL-terminated, no CR/LF
  WORD reply_line_length;             // 25
  WORD busy_mark;                     // 26 a listing call or transfer handler owns the data side
  WORD login_mode;                    // 27 1 while ASYNCFTPLOGIN runs
  WORD reply_code;                    // 28 three-digit code of the last reply
  char argument_text[FTP_ARGUMENT_SIZE];  // 29 LIST/NLST path, RETR/STOR/APPE name, CWD directory
  char* list_buffer;                  // 30 caller's buffer of the running listing
  WORD list_size;                     // 31
  WORD list_space_left;               // 32
  char receive_buffer[FTP_RECEIVE_SIZE];  // 33 control input not yet consumed
  WORD bytes_left;                    // 34
  WORD read_position;                 // 35
  char host_name[FTP_HOST_SIZE];      // 36 host of the asynchronous open
  char user[FTP_LOGIN_TEXT_SIZE];     // 37
  char password[FTP_LOGIN_TEXT_SIZE]; // 38
  char account[FTP_LOGIN_TEXT_SIZE];  // 39
  WORD verbose_switch;                // 40
  char type_name[FTP_TYPE_NAME_SIZE]; // 41 "ascii" or "binary"
  WORD type_code;                     // 42 FTPTYPE_ASCII or FTPTYPE_BINARY
  WORD local_file;                    // 43 run-time file handle of the transfer's file; 0 = none
  DWORD byte_count;                   // 44 transfer byte count
  DWORD start_tick;                   // 45 first data event; afterwards the length in seconds
  char scratch[FTP_SCRATCH_SIZE];     // 46 data chunk / command text / statistics lines
  char host_entry[MAXGETHOSTSTRUCT];  // 47 buffer of the asynchronous host lookup
  BYTE expiry_counter;                // 48 inactivity timer expiries
  // Appended for the data side (after the 48 fields):
  WORD type_confirmed;                // the type in type_code has been set on the server over this connection
  WORD transfer_flags;                // FTPXFER_* progress bits of the running transfer or listing
  char transfer_buffer[FTP_TRANSFER_SIZE];  // data moved between a data socket and the local file
  char local_name[FTP_ARGUMENT_SIZE];  // a download's local file, opened once the server accepts RETR
  DWORD activity_tick;                // last event of the running transfer (inactivity timer)
};

// ---- Command table -------------------------------------------------------------
// The reply handler runs when the reply of an asynchronous command arrives
// (result 0, or 1013 when the connection closed or the event failed); the
// data handler runs on data-socket events of a transfer or listing (event
// = the network event bits, 0 for a call without an event; error = the
// event's error).
typedef void (*FtpReplyHandler)(FtpSession* s, FtpResult result);
typedef void (*FtpDataHandler)(FtpSession* s, WORD event, WORD error);
struct FtpCommandState {
  const char* word;
  FtpReplyHandler on_reply;  // null = none
  FtpDataHandler on_data;    // null = none
};
extern const FtpCommandState g_ftp_commands[FTPCMD_COUNT];

struct FtpTransferType {
  const char* name;    // "ascii", "binary"
  const char* letter;  // "A", "I"
  WORD code;           // FTPTYPE_ASCII, FTPTYPE_BINARY
};
extern const FtpTransferType g_ftp_types[2];

// ---- The library's data segment (one for every caller) -------------------------
struct FtpLibrary {
  FtpSession* slots[FTP_MAX_SESSIONS];   // locked record of each slot; null = free
  HGLOBAL slot_memory[FTP_MAX_SESSIONS]; // global-memory handle of each slot; 0 = free
  WORD class_unregistered;               // 1 until the hidden-window class is registered
  int16_t stack_kind;                    // -1 untested, 1 maker's stack (async lookups), 0 other
  BYTE requested_version[2];             // major 1, minor 1
  WSADATA startup_data;
  DWORD timeout_ms;                      // [VNFTP] Timeout x 1000
  HINSTANCE instance;
};
extern FtpLibrary g_ftplink;

// ---- Sessions ---------------------------------------------------------------------
// The record of a valid, in-use handle; null for a bad handle.
FtpSession* SessionFromHandle(FtpHandle h);
// Lookups for the window procedure; null when none matches.
FtpSession* SessionFromControlSocket(SOCKET s);
FtpSession* SessionFromDataSocket(SOCKET s);
FtpSession* SessionFromWindow(HWND hwnd);
FtpSession* SessionFromLookupTask(HANDLE task);
inline bool IsConnected(const FtpSession* s) { return s->control_socket != INVALID_SOCKET; }

// ---- Time ---------------------------------------------------------------------------
// Session-clock milliseconds (GetTickCount). A wait that began at `start`
// may last g_ftplink.timeout_ms as a whole.
DWORD Now();
bool TimeoutPassed(DWORD start);
DWORD TimeLeft(DWORD start);  // 0 when passed
// Waits in select() until the socket is readable (or writable), at most the
// time left since `start`. True when ready (or in error: the next call on the
// socket reports it), false on time-out or a failed select.
bool WaitReadable(SOCKET s, DWORD start);
bool WaitWritable(SOCKET s, DWORD start);

// ---- Texts ----------------------------------------------------------------------------
// Copies src into dst of dst_size bytes; false (dst emptied) when it does not fit.
bool CopyBounded(char* dst, size_t dst_size, const char* src);
// True when the text may go on the control connection: no CR, LF (a NUL
// ends the C string, so nothing can follow it).
bool IsSafeCommandText(const char* text);

// ---- Sending and replies --------------------------------------------------------------
// Sends the whole buffer, retrying partial sends and WSAEWOULDBLOCK (waiting
// for writability) within the time-out from `start`. False on failure, on the
// time-out, or when the socket is closed meanwhile.
bool SendAll(FtpSession* s, SOCKET sock, const char* buffer, int length, DWORD start);
// Builds "word argument" (or "word" when argument is null or empty) with CR LF
// in the scratch area at FTP_SCRATCH_COMMAND. False when it does not fit or
// when a text holds CR or LF (nothing is sent then).
bool FormatCommand(FtpSession* s, const char* word, const char* argument);
// Send-and-wait: discards pending input, sends the command, reads replies
// until one completes (the whole wait bounded by the time-out), sends the last
// line to the verbose channel and returns the reply class (0 = no reply; also
// for a bare "QUIT", which reads nothing). Keeps the class in reply_class.
WORD SendAndWait(FtpSession* s, const char* word, const char* argument = nullptr);
// Asynchronous send: discards pending input, selects FD_READ|FD_CLOSE, sets
// the control state to next_state and sends. 0 = sent (the reply comes as a
// control-socket event); 1009 select failed; 1013 not connected or the send
// failed (then the control socket is closed at once, control state 0,
// command state -1, control mask 0); 1046 the text does not fit or holds CR/LF.
FtpResult SendAsync(FtpSession* s, const char* word, const char* argument, WORD next_state);
// Sends "QUIT" CR LF once and reads nothing.
void SendQuitNoReply(FtpSession* s);
// Recv()s and drops whatever the control socket holds now (chunk bytes at a
// time, no waiting) and empties the receive buffer.
void DiscardPendingInput(FtpSession* s, int chunk);
// Drops the rest of the receive buffer without reading the socket.
void DrainReceiveBuffer(FtpSession* s);
// Reads one complete reply (multi-line included; a line over 127 characters
// is kept cut and the rest of it skipped; empty lines are skipped), waiting at
// most the time left since `start`. Returns the class (1..5), or 0 when the
// connection closed, failed or the time ran out (the control socket is then
// closed unless the abort mark is set). Fills reply_line/_length, reply_code.
WORD ReadReply(FtpSession* s, DWORD start);
// Reads replies until one has a non-zero class or the time since `start`
// has passed; keeps the class in reply_class and returns it.
WORD ReadReplyWithin(FtpSession* s, DWORD start);

// ---- Notices ----------------------------------------------------------------------------
// SendMessage(verbose window, verbose message, 0, text) when the verbose
// switch is on and the text is not empty.
void SendVerbose(FtpSession* s, const char* text);
// PostMessage(completion window, completion message, result, lParam).
void PostCompletion(FtpSession* s, FtpResult result, LPARAM lParam);
// The reply line's address as an lParam, or 0 when the line is empty.
LPARAM ReplyLineParam(FtpSession* s);

// ---- Sockets ---------------------------------------------------------------------------
// WSAAsyncSelect on the control / data socket with message 101 / 102,
// keeping the mask. False when it fails.
bool SelectControl(FtpSession* s, long events);
bool SelectData(FtpSession* s, long events);
// Control state FTPSOCK_IDLE with FD_CLOSE alone selected.
bool ReturnControlToIdle(FtpSession* s);
// Close routine for the control socket: at once when idle, else deferred
// (FTPSOCK_CLOSING, closed at its next event).
void CloseControlSocket(FtpSession* s);
// Closes the control socket at once (notices cancelled), control socket -1.
void CloseControlSocketNow(FtpSession* s);
// Close routine for the data socket: graceful (shutdown, FTPSOCK_CLOSING,
// closed at its next event) after an upload sent everything
// (data state FTPSOCK_FINISHED), else closed at once; data socket -1 then.
void CloseDataSocket(FtpSession* s);
// Closes the data socket at once, whatever its state (notices cancelled).
void CloseDataSocketNow(FtpSession* s);
// Ends a running ASYNCFTPLOGIN without its notice (after FTPABORT, FTPCANCEL
// or FTPCLOSECONNECTION): login mode off, the kept password and account
// wiped, and any pending login-continuation message removed.
void CancelLoginContinuation(FtpSession* s);
// Cancels a running asynchronous host lookup, lookup task 0.
void CancelLookup(FtpSession* s);

// ---- Implemented by the data side --------------------------------------------------
// A notice of the data socket (message 102), found by its socket: accept in
// FTPSOCK_DATA_LISTENING, data handler in FTPSOCK_DATA_ACTIVE (restart the
// inactivity timer first), close in FTPSOCK_CLOSING.
void OnDataSocketEvent(FtpSession* s, WORD event, WORD error);
// A notice of the control socket in FTPSOCK_AWAIT_PORT, FTPSOCK_AWAIT_XFER_REPLY,
// FTPSOCK_FINISHED or FTPSOCK_AWAIT_STORE_REPLY.
void OnTransferControlEvent(FtpSession* s, WORD event, WORD error);
// The inactivity timer fired (WM_TIMER at the hidden window; already killed).
void OnInactivityTimer(FtpSession* s);
// Closes the transfer's local file, if one is open (sought to its end first),
// local file 0. Called by FTPCLOSECONNECTION, FTPRELEASEHANDLE and WEP.
void CloseLocalFile(FtpSession* s);
// Data handlers of the command table.
void ListingPiece(FtpSession* s, WORD event, WORD error);   // LIST, NLST
void DownloadChunk(FtpSession* s, WORD event, WORD error);  // RETR
void UploadChunk(FtpSession* s, WORD event, WORD error);    // STOR, APPE

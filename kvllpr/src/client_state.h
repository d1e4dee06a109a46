// KVLLPR: sends one spool file as one job to an LPD queue (RFC 1179) and
// deletes it. The state block of an instance, its job states, and the steps
// of the job that the window procedure drives.
#pragma once

#include "win/types.h"
#include "win/winsock.h"

#define WM_LPR_SOCKET (WM_USER + 1)

constexpr UINT kTimerStart = 100;  // 100 ms, once: starts the job
constexpr UINT kTimerChunk = 101;  // 100 ms, once: sends the next data chunk
constexpr UINT kTimerReply = 102;  // the longest wait for the server
constexpr UINT kStepDelayMs = 100;
constexpr UINT kReplyWaitMs = 60000;
constexpr int kChunkSize = 1024;

enum JobState : WORD {
  kQueueSent = 100,     // receive-job command sent
  kDataSending = 101,   // data file command sent, then its data
  kDataDone = 102,      // data and its zero byte sent
  kControlLine = 103,   // control file command sent
  kControlSent = 104,   // control file and its zero byte sent
};

struct ClientState {
  SOCKET socket;
  WORD state;
  char send_buffer[kChunkSize + 8];
  char type_letter;
  BYTE banner;
  char port_name[260];
  char spool_path[260];
  char local_host[80];
  char message[320];
  char reply[257];
  char user_name[31];
  DWORD job_number;
  DWORD bytes_left;
  HINSTANCE instance;
  int spool_file;  // -1: none
  WORD source_port;
  HWND window;
  WORD done;
  // The data file command has been acknowledged: its data may go.
  bool data_line_acked;
  bool sockets_started;
  char host[80];
  char queue[64];
  char control[1100];
  int control_length;
};

// The instance's state block (one per task).
ClientState* State();

// Timer 100: finds the queue and connects.
void StartJob(ClientState* s);
// WM_LPR_SOCKET.
void OnSocketNotice(ClientState* s, WORD event);
// Timers 101 and 102.
void OnChunkTimer(ClientState* s);
void OnReplyTimeout(ClientState* s);

// The one way the program ends: the socket, the spool file (deleted when it
// is one of the driver's spool files), the state block, the quit message.
void CleanUp(ClientState* s);
// A box owned by the hidden window, caption "Vantrel LPR".
void ShowBox(ClientState* s, LPCSTR text);
void ShowStringBox(ClientState* s, UINT id);
void ShowSocketErrorBox(ClientState* s, LPCSTR function);

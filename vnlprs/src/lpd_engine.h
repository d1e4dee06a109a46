// The LPD server engine (RFC 1179 on TCP port 515) for the three printers
// LPT1 to LPT3: five connection slots, thirty queued jobs, spool files in
// the spool directory, and printing through the raw printer driver with
// the PASSTHROUGH escape. Every step is a handler of a message to the main
// window that the application's idle step posts while there is work; the
// sockets are read without blocking. Plain data, owned by the main window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "control_file.h"
#include "line_ends.h"
#include "win/dosrt.h"
#include "windows.h"
#include "winsock.h"

constexpr int kSlots = 5;
constexpr int kPrinters = 3;
constexpr int kJobs = 30;
constexpr int kSpoolNumbers = 1000;
// LPRng names a job's data files dfA to dfZ and dfa to dfz.
constexpr int kMaxDataFiles = 52;
constexpr int kDefaultTimeout = 120;
constexpr DWORD kDefaultMaxDataSize = 256UL * 1024 * 1024;
// A control file is a few short lines; nothing a client sends needs more.
constexpr DWORD kMaxControlSize = 64UL * 1024;
constexpr int kPrintRetrySeconds = 5;
constexpr int kReceiveSize = 512;
constexpr int kPrintBlock = 64;

// Messages to the main window (wParam: printer or slot index).
constexpr UINT WM_LPD_ACCEPT = WM_USER + 1;     // to the listener window
constexpr UINT WM_LPD_PRINT = WM_USER + 2;
constexpr UINT WM_LPD_COMMAND = WM_USER + 3;     // + state - 1 for states 1 to 5
constexpr UINT WM_LPD_LAST_STEP = WM_USER + 7;
constexpr UINT WM_LPD_SOCKET = WM_USER + 8;     // a slot's socket can be read: work again

enum SlotState { kSlotFree = 0, kSlotCommand, kSlotSubcommand, kSlotControlFile, kSlotDataFile, kSlotDataToEnd };
enum ReceivedFlags { kControlComplete = 1, kDataComplete = 2 };

// A data file in the spool directory.
struct SpoolFile {
  char szName[132] = "";  // as the client named it
  char szPath[260] = "";
  int nSpool = -1;
  DWORD dwSize = 0;
};

struct LpdSlot {
  char szSpoolPath[260] = "";
  ControlFields fields;  // user, source file name and raw flag from the control file
  int nPrinter = 0;
  DWORD dwDataLeft = 0;     // announced count + 1 (the closing zero byte)
  DWORD dwDataCount = 0;    // the announced count, or the bytes so far of a count-0 file
  DWORD dwControlLeft = 0;  // announced count + 1
  int hSpool = -1;
  int nReceived = 0;        // ReceivedFlags
  SOCKET s = INVALID_SOCKET;
  int nCountdown = 0;
  int nState = kSlotFree;
  int nSpool = -1;          // spool number of the data file being received
  char szDataName[132] = "";  // its name as the client gave it
  bool bStepped = false;    // a step ran since the last timer tick
  LineCollector control;    // control file lines across receives
  std::vector<SpoolFile> files;  // the job's complete data files
  char input[kReceiveSize];      // command bytes not taken yet
  int nInput = 0;
};

struct LpdPrinter {
  int nHead = -1;  // first job of the queue
  BYTE buffer[kPrintBlock];
  int nFill = 0;
  int bShown = 1;
  int bOn = 0;
  int bFormFeed = 0;
  char szName[30] = "";
  int nRetry = 0;
};

struct LpdJob {
  int nNext = -1;
  int nSpool = -1;  // shown as the job's ID: the first data file's number
  char szUser[30] = "";
  char szSource[80] = "";
  std::vector<SpoolFile> files;
  int nFile = 0;     // the data file being printed
  DWORD dwLeft = 0;  // bytes of that file left to print
  DWORD dwSize = 0;  // all data files
  bool bUsed = false;
  int hFile = -1;
  int nStep = 0;     // 0 new, 1 read, 2 write, 3 finish
  int bRaw = 1;
  HDC hdc = 0;
  int bDocStarted = 0;
  LineEndCarry carry;
};

enum class CloseReply { kOk, kFailure, kUnknownPrinter, kQueueFull, kPrinterOff, kNone };

struct LpdEngine {
  LpdSlot slots[kSlots];
  LpdPrinter printers[kPrinters];
  LpdJob jobs[kJobs];
  int nQueued = 0;
  int nNextSpool = 0;
  int nTimeout = kDefaultTimeout;
  DWORD dwMaxDataSize = kDefaultMaxDataSize;
  char szSpoolDir[260] = "";  // ends in a backslash

  HWND hwndMain = 0;      // gets the step messages
  HWND hwndListener = 0;
  SOCKET listener = INVALID_SOCKET;
  int nStartups = 0;      // WSAStartup calls to balance
  bool bWork = true;      // something may be done: post a round of steps
  int nOutstanding = 0;   // step messages posted and not handled yet
  std::function<void()> onQueueChanged;  // refresh the view
};

// ---- Start and stop (lpd_listener.cpp) ---------------------------------------
// Clears every table (the settings stay).
void ResetEngine(LpdEngine& e);
// WSAStartup, the listener window and socket on port 515; false after the
// box naming the failing call.
bool StartListening(LpdEngine& e, HINSTANCE hInstance);
void StopEngine(LpdEngine& e);
// The listener window's FD_ACCEPT: the connection to the first free slot.
void AcceptConnection(LpdEngine& e);

// ---- The idle poll and the clock (lpd_poll.cpp) --------------------------------
// Posts one step message for every printer with work and every busy slot
// when the last round did something or something arrived since; TRUE when
// it posted.
BOOL PollEngine(LpdEngine& e);
// A step message was handled; progress says whether it did something.
void StepDone(LpdEngine& e, bool progress);
// The 1-second timer: the countdowns of printers and of the slots that
// were served since the last tick.
void CountDown(LpdEngine& e);

// ---- Connections (lpd_commands.cpp, lpd_receive.cpp) ---------------------------
// The step of slot n for the state the message names; true when it did
// something.
bool StepSlot(LpdEngine& e, int n, int state);
void CloseSlot(LpdEngine& e, int n, CloseReply reply);
// The bytes of the data files slot n received whole so far.
DWORD JobBytesSoFar(const LpdSlot& slot);
// The file steps (states 3 to 5) of slot n.
bool ReceiveFileBytes(LpdEngine& e, int n);
// The printer serving a queue name: exact and case-sensitive, never for an
// empty name; -1 when none.
int FindQueue(const LpdEngine& e, std::string_view name);
// The lines of the queue state command.
std::string QueueListing(const LpdEngine& e, int printer);

// ---- Spool files (spool_files.cpp) --------------------------------------------
// Makes the spool directory when it is missing.
bool EnsureSpoolDirectory(const LpdEngine& e);
// The next spool number that no queued job and no connection holds; -1
// when every number is taken.
int NextSpoolNumber(LpdEngine& e);
std::string SpoolPath(const LpdEngine& e, int number);
void DeleteSpoolFiles(std::vector<SpoolFile>& files);

// ---- Jobs (job_queue.cpp) -------------------------------------------------------
// Queues slot n's job; false when the job table is full.
bool QueueJob(LpdEngine& e, int n);
// Takes job j out of printer p's queue, closes and deletes its files and
// ends a started document with AbortDoc.
void RemoveJob(LpdEngine& e, int p, int j);
// The job of printer p with spool number, -1 when there is none.
int FindJob(const LpdEngine& e, int p, int spool);

// ---- Printing (print_steps.cpp) --------------------------------------------------
// One print step of printer p's first job; true when it did something.
bool PrintStep(LpdEngine& e, int p);

// The program-wide words of one VNFTP instance (one process, one session):
// kept per task, as every instance of the program has its own.
#pragma once

#include "windows.h"
#include "ftplink/ftplink.h"

class CSplitWnd1;
class CVnftpDoc;

// The disconnect reasons the notice dispatcher leaves for the disconnect
// command.
#define DISCONNECT_LOST 102
#define DISCONNECT_TIMEOUT 103

struct ProgramState {
  char start_directory[260] = "";  // the current directory at start
  HINSTANCE instance = 0;
  HINSTANCE resources = 0;         // vnftprc.dll
  HINSTANCE ftplink = 0;           // FTPLINK, bound at start
  int new_session = 1;             // started without a command line, or reset
  int connect_at_once = 0;         // the command line "-"
  int edit_mode = 0;               // the command line holds "-e"
  int connect_before_script = 1;
  HCURSOR busy_cursor = 0;         // cursor 310
  HCURSOR split_cursor = 0;        // cursor 306
  FtpHandle handle = -1;           // taken at start
  UINT progress_timer = 0;
  int timer_running = 0;
  HWND script_editor = 0;
  int disconnect_reason = 0;       // 0, DISCONNECT_LOST or DISCONNECT_TIMEOUT
  int last_host_type = 163;
  char path_buffer[260] = "";      // the shared path buffer
  CSplitWnd1* frame = nullptr;     // the main frame, once constructed
  CVnftpDoc* session = nullptr;    // the session document, once constructed
};

ProgramState& Program();

// Copies text into a fixed buffer of size bytes, always ended with a zero
// byte; FALSE when the text had to be cut.
BOOL CopyBounded(LPSTR buffer, int size, LPCSTR text);

// The direct printer connection (nProtocol 1): the run's files go to TCP
// port 35 of the printer host over one connection, the job header in the
// printer's job language before the first file, a form feed before every
// further one, each file passed through unchanged (mode 1) or laid out by
// the text formatter (modes 0 and 2: pages, page headers, line ends, form
// feeds). The connection, the send buffer and FinishConnection are the
// LPR engine's.
#pragma once

#include <string>

#include "direct_format.h"
#include "job_settings.h"

// Formatter state of one program instance.
struct DirectState {
  int64_t lDirectTotal = 0;
  int64_t lDirectRemaining = 0;
  WORD nPageNumber = 1;
  short nLineCount = 0;
  bool bPageHeaderPending = false;
  PageHeader savedHeader;  // page 1's header, repeated on every page
  // Bytes due before anything more of the file: what did not fit the send
  // buffer (a long job header or page header) goes out at the next call.
  std::string pending;
  // Read-ahead of the file.
  BYTE in[512] = {};
  int inLength = 0;
  int inPosition = 0;
  bool readFailed = false;
  // The current directory when the run started: the names the file pane
  // gives are found there, wherever the panes go during the run.
  std::string runDirectory;
};
// Where a file of the run is: a name without drive or directory is in the
// run's directory.
std::string RunFilePath(const char* name);
DirectState& Direct();

// The run's next file; after the last one the connection is ended.
void StartNextDirectFile();
// Starts one file: the job header or a form feed, the first page header,
// the first chunk. FALSE ends the run.
BOOL StartDirectFile(JobSettings& s, const char* path);
// Opens the file and queues the first page header; FALSE when the file
// cannot be opened.
BOOL BeginDirectFile(JobSettings& s, const char* path);
// Queues the next chunk of the file (at most 512 bytes waiting, plus the
// expansion of the last character read). FALSE after a read error.
BOOL FormatChunk(JobSettings& s);
// Queues bytes for the printer: into the send buffer as far as it has
// room, the rest kept to go first at the next chunk.
void QueueDirectText(JobSettings& s, const std::string& bytes);
// WM_PRINTNOTIFY in direct mode.
void OnDirectNotify(JobSettings& s, WORD event);

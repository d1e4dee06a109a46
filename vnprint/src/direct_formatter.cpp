// The text formatter of the direct connection and its pass-through mode:
// a file read chunk by chunk into the send buffer, with the page headers,
// line ends and form feeds of the formatted modes.
#include <cstring>

#include "control_file.h"
#include "direct_connection.h"
#include "lpr_engine.h"
#include "messages.h"
#include "progress_dialogs.h"
#include "vnprint_ids.h"
#include "win/dosrt.h"

namespace {

constexpr BYTE kCR = 0x0D, kLF = 0x0A, kFF = 0x0C, kTab = 0x09, kEsc = 0x1B;

// One state for each thread; the functions here and in direct_connection.cpp reach it through
// Direct().
thread_local DirectState direct_state;

bool Unformatted(const JobSettings& s) { return s.nMode == 1; }

void Emit(JobSettings& s, const std::string& bytes) { QueueDirectText(s, bytes); }

// Moves waiting bytes to the send buffer until the chunk is full or a byte is refused, and keeps
// the rest in order for the next call.
void DrainPending(JobSettings& s) {
  DirectState& d = Direct();
  size_t i = 0;
  for (; i < d.pending.size() && s.nSendCount < kSendChunk; ++i)
    if (!QueueSendByte(s, BYTE(d.pending[i]))) break;
  d.pending.erase(0, i);
}

// The next byte of the file, -1 at its end (or after a read error).
int ReadByte(JobSettings& s) {
  DirectState& d = Direct();
  if (d.inPosition == d.inLength) {
    if (s.pFile < 0) return -1;
    int got = _read(s.pFile, d.in, sizeof d.in);
    // An error and the end of the file both give -1; this flag is how the callers tell them apart.
    if (got < 0) d.readFailed = true;
    if (got <= 0) return -1;
    d.inLength = got;
    d.inPosition = 0;
  }
  // Counts bytes delivered, not bytes on disk. Text mode turns CR LF into LF, so a 1000-byte file
  // of 50 such lines still has 50 left at its end.
  if (d.lDirectRemaining > 0) --d.lDirectRemaining;
  return d.in[d.inPosition++];
}

void CloseFile(JobSettings& s) {
  if (s.pFile >= 0) _close(s.pFile);
  s.pFile = -1;
  // What text mode never delivered is dropped here, so the file counts as fully read.
  Direct().lDirectRemaining = 0;
}

void ShowProgress(int percent) {
  EngineState& e = Engine();
  if (CPrintProgressDlg* dlg = e.pProgressDlg) {
    // An unchanged percentage leaves the window and the icon alone, except 0, which goes through
    // each time.
    if (dlg->Progress() == percent && percent != 0) return;
    dlg->SetProgress(percent);
  }
  AdvanceIconFrame();
}

int Percent() {
  const DirectState& d = Direct();
  return ProgressPercent(d.lDirectTotal, d.lDirectRemaining);
}

// The page header due at the top of a page after the first.
void QueueRepeatedHeader(JobSettings& s) {
  DirectState& d = Direct();
  d.bPageHeaderPending = false;
  if (s.bPageHeader) {
    Emit(s, RepeatPageHeader(d.savedHeader, d.nPageNumber));
    // nLineCount is 0 at a page break, so the page starts at -2. This must match what
    // BeginDirectFile does for page 1, or the pages differ in length.
    if (s.nMode == 2) d.nLineCount = short(d.nLineCount - 2);
  } else if (s.nMode == 2) {
    d.nLineCount = short(d.nLineCount - 1);
  } else {
    d.nLineCount = short(d.nLineCount + 2);
  }
}

BOOL ReadFailed(JobSettings& s) {
  ShowMessage(IDS_NO_FILE, Engine().szFilePath);
  // The FALSE makes the caller end the connection.
  s.bAbort = 1;
  return FALSE;
}

BOOL PassThroughChunk(JobSettings& s) {
  DirectState& d = Direct();
  while (s.pFile >= 0 && !s.bLastChunk && s.nSendCount < kSendChunk) {
    // Reads no further than the length taken at opening, so an empty file goes straight to the
    // form feed.
    int c = d.lDirectRemaining > 0 ? ReadByte(s) : -1;
    if (c < 0) {
      if (d.readFailed) return ReadFailed(s);
      CloseFile(s);
      // TRUE goes with the file's last byte; the loops stop once bLastChunk is set.
      QueueSendByte(s, kFF, TRUE);
      break;
    }
    if (!QueueSendByte(s, BYTE(c))) return TRUE;
  }
  ShowProgress(Percent());
  return TRUE;
}

// Each round of the outer loop queues a header that is due, then text until the page ends, the
// chunk is full or the file ends. Line and page counts are kept in DirectState, so a page may span
// several calls.
BOOL TextChunk(JobSettings& s) {
  DirectState& d = Direct();
  // The header costs two lines: with a form length of 63 the page breaks when the count reaches
  // 61. In mode 2 the count starts at -2, so that takes 63 line feeds.
  const short limit = short(s.bPageHeader ? s.nFormLength - 2 : s.nFormLength);
  for (;;) {
    if (d.bPageHeaderPending) {
      QueueRepeatedHeader(s);
      if (!d.pending.empty()) return TRUE;  // the rest of it first, next time
    }
    if (s.bAbort) return TRUE;
    bool newPage = false;
    // Tested once for each byte read, so the eight blanks of a tab or a line end with its escape
    // may run a little past kSendChunk.
    while (!newPage && s.pFile >= 0 && !s.bLastChunk && s.nSendCount < kSendChunk) {
      int c = ReadByte(s);
      if (c < 0) {
        if (d.readFailed) return ReadFailed(s);
        QueueSendByte(s, kCR);
        // With two forms to a page, a file ending on odd page 3 sends one form feed, marked last.
        // Ending on page 4 it sends two, and just the second is marked.
        QueueSendByte(s, kFF, s.nFormsPerPage != 2 || d.nPageNumber % 2 != 0);
        if (s.nFormsPerPage == 2 && d.nPageNumber % 2 == 0) QueueSendByte(s, kFF, TRUE);
        CloseFile(s);
        // The count can't be relied on to reach 100 in text mode, so it is shown outright.
        ShowProgress(100);
        return TRUE;
      }
      switch (c) {
        case kTab:
          if (s.nMode == 2) {
            for (int i = 0; i < 8; ++i) QueueSendByte(s, ' ');
          } else {
            QueueSendByte(s, kTab);
          }
          break;
        case kLF:
          d.nLineCount = short(d.nLineCount + 1);
          // The line feed that fills the page is not sent; CR and FF take its place.
          if (d.nLineCount >= limit) {
            d.nPageNumber = WORD(d.nPageNumber + 1);
            d.nLineCount = 0;
            QueueSendByte(s, kCR);
            QueueSendByte(s, kFF);
            d.bPageHeaderPending = true;
            newPage = true;
          } else {
            QueueSendByte(s, kCR);
            QueueSendByte(s, kLF);
            if (s.bEscO) {
              QueueSendByte(s, kEsc);
              QueueSendByte(s, 'O');
            }
          }
          break;
        case kFF:
          // A form feed in the file starts a new page however few lines were used, with a header
          // of its own.
          d.nPageNumber = WORD(d.nPageNumber + 1);
          d.nLineCount = 0;
          QueueSendByte(s, kFF);
          QueueSendByte(s, kCR);
          d.bPageHeaderPending = true;
          newPage = true;
          break;
        default:
          QueueSendByte(s, BYTE(c));
          break;
      }
    }
    // After a page break the loop goes round once more, so the header is queued now and not left
    // for the next chunk.
    if (!newPage) break;
  }
  ShowProgress(Percent());
  return TRUE;
}

}  // namespace

DirectState& Direct() { return direct_state; }

void QueueDirectText(JobSettings& s, const std::string& bytes) {
  DirectState& d = Direct();
  size_t i = 0;
  // Once bytes are pending, new ones must queue behind them, or they would overtake. The buffer
  // may be filled to its full size here, while DrainPending stops at kSendChunk.
  if (d.pending.empty())
    for (; i < bytes.size() && s.nSendOffset + s.nSendCount < int(sizeof s.sendBuf); ++i)
      if (!QueueSendByte(s, BYTE(bytes[i]))) return;
  d.pending.append(bytes, i, std::string::npos);
}

BOOL BeginDirectFile(JobSettings& s, const char* path) {
  DirectState& d = Direct();
  // Pages are numbered from 1 in each file. pending is left alone, because it may hold the end of
  // the job header just queued.
  d.nLineCount = 0;
  d.nPageNumber = 1;
  d.bPageHeaderPending = false;
  d.inLength = d.inPosition = 0;
  d.readFailed = false;
  // Pass-through reads every byte as it is (no CR or Ctrl-Z lost), as does
  // the printer language that takes the file raw; the text modes read DOS
  // text, CR LF as LF and up to a Ctrl-Z.
  bool binary = Unformatted(s) || std::strcmp(s.szLanguage, "ultrascript") == 0;
  const std::string where = RunFilePath(path);
  s.pFile = _open(where.c_str(), _O_RDONLY | (binary ? _O_BINARY : _O_TEXT));
  if (s.pFile < 0) {
    ShowMessage(IDS_NO_FILE, path);
    return FALSE;
  }
  LONG length = _filelength(s.pFile);
  // A length that can't be had counts as 0.
  d.lDirectTotal = d.lDirectRemaining = length < 0 ? 0 : length;
  // Pass-through adds nothing before the file's own bytes.
  if (Unformatted(s)) return TRUE;
  if (s.bPageHeader) {
    struct _stat status{};
    _stat(where.c_str(), &status);
    // The header shows the name as it was given, not the full path, and the file's time of last
    // change.
    d.savedHeader = FirstPageHeader(s.nFormWidth, path, CtimeText(std::time_t(status.st_mtime)), s.nMode == 2);
    Emit(s, d.savedHeader.bytes);
    if (s.nMode == 2) d.nLineCount = short(d.nLineCount - 2);
  } else if (s.nMode == 2) {
    d.nLineCount = short(d.nLineCount - 1);
  } else {
    Emit(s, "\n\n");
    d.nLineCount = short(d.nLineCount + 2);
  }
  if (s.bEscO) Emit(s, "\x1bO");
  return TRUE;
}

BOOL FormatChunk(JobSettings& s) {
  DirectState& d = Direct();
  // The offset goes back only when everything is sent; until then the unsent bytes lie behind it.
  if (s.nSendCount == 0) s.nSendOffset = 0;
  DrainPending(s);
  // Bytes still waiting, or a file already closed, are no error: the caller sends what is queued
  // and comes back.
  if (!d.pending.empty() || s.pFile < 0) return TRUE;
  return Unformatted(s) ? PassThroughChunk(s) : TextChunk(s);
}

// Printing a queued job, one step per message: open the printer (raw
// driver, "Epson FX-80" on LPTn:), read 64 bytes of the spool file, pass
// them with PASSTHROUGH (line ends completed for a text job), and after
// each data file the printer's end of file (CR, or CR FF with form feed).
// A printer that fails keeps the job queued and is tried again after five
// seconds, from the job's start (what was passed of it was discarded).
#include <cstring>

#include "lpd_engine.h"

namespace {

constexpr char kDriver[] = "raw";
constexpr char kDevice[] = "Epson FX-80";

bool Pass(HDC hdc, const BYTE* bytes, size_t n) {
  BYTE in[2 + CompletedSize(kPrintBlock)];
  if (n == 0) return true;
  if (n > sizeof in - 2) return false;
  WORD count = WORD(n);
  memcpy(in, &count, sizeof count);
  memcpy(in + 2, bytes, n);
  return Escape(hdc, PASSTHROUGH, int(n + 2), reinterpret_cast<LPCSTR>(in), nullptr) > 0;
}

void ClosePrinter(LpdJob& job) {
  if (job.hFile >= 0) _close(job.hFile);
  job.hFile = -1;
  if (job.hdc) {
    if (job.bDocStarted) AbortDoc(job.hdc);
    DeleteDC(job.hdc);
  }
  job.hdc = 0;
  job.bDocStarted = 0;
}

// The printer failed: the job stays first in its queue and starts again.
void RetryLater(LpdEngine& e, int p, LpdJob& job) {
  ClosePrinter(job);
  job.nStep = 0;
  job.nFile = 0;
  e.printers[p].nFill = 0;
  e.printers[p].nRetry = kPrintRetrySeconds;
}

bool OpenFile(LpdJob& job) {
  if (job.hFile >= 0) _close(job.hFile);
  job.hFile = _open(job.files[size_t(job.nFile)].szPath, _O_RDONLY | _O_BINARY);
  job.dwLeft = job.files[size_t(job.nFile)].dwSize;
  job.carry = LineEndCarry{};
  return job.hFile >= 0;
}

bool StartJob(LpdEngine& e, int p, int j) {
  LpdJob& job = e.jobs[j];
  char port[8];
  wsprintf(port, "LPT%d:", p + 1);
  job.hdc = CreateDC(kDriver, kDevice, port, nullptr);
  DOCINFO info{sizeof(DOCINFO), "TestDoc", nullptr};
  if (!job.hdc || StartDoc(job.hdc, &info) <= 0) {
    RetryLater(e, p, job);
    return false;
  }
  job.bDocStarted = 1;
  job.nFile = 0;
  if (!OpenFile(job)) {
    RemoveJob(e, p, j);  // its spool file is gone: nothing can print it
    return true;
  }
  job.nStep = 1;
  return true;
}

void ReadBlock(LpdEngine& e, int p, int j) {
  LpdJob& job = e.jobs[j];
  LpdPrinter& printer = e.printers[p];
  if (job.dwLeft == 0) {
    job.nStep = 3;
    return;
  }
  unsigned want = job.dwLeft < DWORD(kPrintBlock) ? unsigned(job.dwLeft) : unsigned(kPrintBlock);
  int got = _read(job.hFile, printer.buffer, want);
  if (got <= 0) {
    // The spool file is shorter than the job: it cannot be printed whole.
    RemoveJob(e, p, j);
    return;
  }
  printer.nFill = got;
  job.dwLeft -= DWORD(got);
  job.nStep = 2;
}

void WriteBlock(LpdEngine& e, int p, LpdJob& job) {
  LpdPrinter& printer = e.printers[p];
  bool ok;
  if (job.bRaw) {
    ok = Pass(job.hdc, printer.buffer, size_t(printer.nFill));
  } else {
    BYTE completed[CompletedSize(kPrintBlock)];
    size_t n = CompleteLineEnds(printer.buffer, size_t(printer.nFill), completed, job.carry);
    ok = Pass(job.hdc, completed, n);
  }
  printer.nFill = 0;
  if (!ok) return RetryLater(e, p, job);
  job.nStep = job.dwLeft > 0 ? 1 : 3;
}

void FinishFile(LpdEngine& e, int p, int j) {
  LpdJob& job = e.jobs[j];
  static const BYTE kFormFeed[] = {'\r', '\f'};
  if (!Pass(job.hdc, kFormFeed, e.printers[p].bFormFeed ? 2 : 1)) return RetryLater(e, p, job);
  if (job.nFile + 1 < int(job.files.size())) {
    ++job.nFile;
    if (!OpenFile(job)) return RemoveJob(e, p, j);
    job.nStep = 1;
    return;
  }
  _close(job.hFile);
  job.hFile = -1;
  int ended = EndDoc(job.hdc);
  job.bDocStarted = 0;
  if (ended <= 0) return RetryLater(e, p, job);
  RemoveJob(e, p, j);
}

}  // namespace

bool PrintStep(LpdEngine& e, int p) {
  if (p < 0 || p >= kPrinters) return false;
  int j = e.printers[p].nHead;
  if (j < 0 || e.printers[p].nRetry > 0) return false;
  switch (e.jobs[j].nStep) {
    case 0:
      return StartJob(e, p, j);
    case 1:
      ReadBlock(e, p, j);
      return true;
    case 2:
      WriteBlock(e, p, e.jobs[j]);
      return true;
    default:
      FinishFile(e, p, j);
      return true;
  }
}

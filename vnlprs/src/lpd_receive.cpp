// The files of a job reception: the control file (its lines gathered
// across receives), a data file of announced size, and a data file of
// count 0 that ends with the client's half of the connection. A job is
// queued once its control file and every data file it names are in.
#include "lpd_engine.h"
#include "lpd_io.h"

namespace {

bool JobComplete(const LpdSlot& slot) {
  if (!(slot.nReceived & kControlComplete) || slot.files.empty()) return false;
  return slot.files.size() >= slot.fields.dataFiles.size();
}

void QueueOrRefuse(LpdEngine& e, int n) {
  if (!QueueJob(e, n)) CloseSlot(e, n, CloseReply::kQueueFull);
}

// The data file being received is complete: it joins the job's files.
bool FinishDataFile(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  bool closed = _close(slot.hSpool) == 0;
  slot.hSpool = -1;
  SpoolFile file;
  CopyField(file.szName, sizeof file.szName, slot.szDataName);
  CopyField(file.szPath, sizeof file.szPath, slot.szSpoolPath);
  file.nSpool = slot.nSpool;
  file.dwSize = slot.dwDataCount;
  slot.files.push_back(file);
  slot.nSpool = -1;
  slot.szSpoolPath[0] = '\0';
  slot.nReceived |= kDataComplete;
  return closed;
}

// The next block of a file with left bytes still to come (its closing zero
// byte among them). Nothing yet: kNothing; any result but kGot has closed
// the slot.
ReadResult TakeFileBlock(LpdEngine& e, int n, DWORD left, BYTE* block, int* got) {
  int max = left < DWORD(kReceiveSize) ? int(left) : kReceiveSize;
  ReadResult r = TakeBytes(e, n, block, max, got);
  if (r != ReadResult::kGot && r != ReadResult::kNothing) CloseSlot(e, n, CloseReply::kFailure);
  return r;
}

// The job goes on: queued when complete, else the file is acknowledged
// and the next subcommand awaited.
void FileDone(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  if (JobComplete(slot)) return QueueOrRefuse(e, n);
  if (!SendBytes(slot.s, "", 1)) return CloseSlot(e, n, CloseReply::kFailure);
  slot.nState = kSlotSubcommand;
}

bool ControlFileStep(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  BYTE block[kReceiveSize];
  int got = 0;
  ReadResult r = TakeFileBlock(e, n, slot.dwControlLeft, block, &got);
  if (r == ReadResult::kNothing) return false;
  if (r != ReadResult::kGot) return true;
  bool last = DWORD(got) == slot.dwControlLeft;
  // The closing zero byte is not part of the file.
  slot.control.Feed(block, size_t(last ? got - 1 : got),
                    [&](std::string_view line) { ApplyControlLine(line, slot.fields); });
  slot.dwControlLeft -= DWORD(got);
  slot.nCountdown = e.nTimeout;
  if (slot.dwControlLeft == 0) {
    slot.control.Finish([&](std::string_view line) { ApplyControlLine(line, slot.fields); });
    slot.nReceived |= kControlComplete;
    FileDone(e, n);
  }
  return true;
}

bool DataFileStep(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  BYTE block[kReceiveSize];
  int got = 0;
  ReadResult r = TakeFileBlock(e, n, slot.dwDataLeft, block, &got);
  if (r == ReadResult::kNothing) return false;
  if (r != ReadResult::kGot) return true;
  bool last = DWORD(got) == slot.dwDataLeft;
  int write = last ? got - 1 : got;
  if (write > 0 && _write(slot.hSpool, block, unsigned(write)) != write) {
    CloseSlot(e, n, CloseReply::kFailure);  // disk full: the job is refused, not lost quietly
    return true;
  }
  slot.dwDataLeft -= DWORD(got);
  slot.nCountdown = e.nTimeout;
  if (slot.dwDataLeft == 0) {
    if (!FinishDataFile(e, n)) {
      CloseSlot(e, n, CloseReply::kFailure);
      return true;
    }
    FileDone(e, n);
  }
  return true;
}

bool DataToEndStep(LpdEngine& e, int n) {
  LpdSlot& slot = e.slots[n];
  BYTE block[kReceiveSize];
  int got = 0;
  ReadResult r = TakeBytes(e, n, block, kReceiveSize, &got);
  if (r == ReadResult::kNothing) return false;
  if (r == ReadResult::kGot) {
    if (DWORD(got) > e.dwMaxDataSize - JobBytesSoFar(slot) - slot.dwDataCount ||
        _write(slot.hSpool, block, unsigned(got)) != got) {
      CloseSlot(e, n, CloseReply::kFailure);
      return true;
    }
    slot.dwDataCount += DWORD(got);
    slot.nCountdown = e.nTimeout;
    return true;
  }
  // The client ended its half of the connection: that is the file's end.
  if (r == ReadResult::kClosed && FinishDataFile(e, n) && JobComplete(slot)) {
    QueueOrRefuse(e, n);
    return true;
  }
  CloseSlot(e, n, CloseReply::kFailure);
  return true;
}

}  // namespace

DWORD JobBytesSoFar(const LpdSlot& slot) {
  DWORD sum = 0;
  for (const SpoolFile& f : slot.files) sum += f.dwSize;
  return sum;
}

bool ReceiveFileBytes(LpdEngine& e, int n) {
  switch (e.slots[n].nState) {
    case kSlotControlFile:
      return ControlFileStep(e, n);
    case kSlotDataFile:
      return DataFileStep(e, n);
    case kSlotDataToEnd:
      return DataToEndStep(e, n);
  }
  return false;
}

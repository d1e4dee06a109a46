// The LPD commands of a connection (state 1) and the subcommands of a job
// reception (state 2), read as whole lines across receives; closing a
// connection with its reply; queue names and the queue listing.
#include <cstring>

#include "lpd_engine.h"
#include "lpd_io.h"

namespace {

constexpr char kOk[] = "\0ok\0";
constexpr char kUnknownPrinter[] = "Unknown printer";
constexpr char kQueueFull[] = "Printer queue full";

// The queue name of a command line: up to a blank, NUL or the end, at
// most 40 characters.
std::string_view QueueName(std::string_view operand) {
  size_t end = operand.find_first_of(std::string_view(" \0\t", 3));
  std::string_view name = operand.substr(0, end);
  return name.substr(0, 40);
}

// The operands after the queue name, split at blanks.
std::vector<std::string_view> Operands(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Removes the jobs of queue p that the command names, as the agent may:
// only the agent's own jobs; with no job named, the first job when it is
// the agent's.
void RemoveRequested(LpdEngine& e, int p, std::string_view agent, const std::vector<std::string_view>& named) {
  std::vector<int> doomed;
  for (int j = e.printers[p].nHead; j >= 0; j = e.jobs[j].nNext) {
    const LpdJob& job = e.jobs[j];
    if (agent != job.szUser) {
      if (named.empty()) break;
      continue;
    }
    bool wanted = named.empty();
    for (std::string_view w : named) {
      if (w == job.szUser) wanted = true;
      auto number = ParseCount(w, kSpoolNumbers - 1);
      if (number && int(*number) == job.nSpool) wanted = true;
    }
    if (wanted) doomed.push_back(j);
    if (named.empty()) break;
  }
  for (int j : doomed) RemoveJob(e, p, j);
}

void ReadCommand(LpdEngine& e, int n, std::string_view line) {
  LpdSlot& slot = e.slots[n];
  BYTE command = BYTE(line[0]);
  std::string_view rest = line.substr(1);
  std::string_view queue = QueueName(rest);
  switch (command) {
    case 1:
    case 2:
    case 16: {
      if (e.nQueued >= kJobs) return CloseSlot(e, n, CloseReply::kQueueFull);
      int p = FindQueue(e, queue);
      if (p < 0) return CloseSlot(e, n, CloseReply::kUnknownPrinter);
      if (command == 16) return CloseSlot(e, n, CloseReply::kOk);
      slot.nPrinter = p;
      if (!e.printers[p].bOn) return CloseSlot(e, n, CloseReply::kPrinterOff);
      if (!SendBytes(slot.s, "", 1)) return CloseSlot(e, n, CloseReply::kFailure);
      slot.nReceived = 0;
      slot.nState = kSlotSubcommand;
      slot.nCountdown = e.nTimeout;
      return;
    }
    case 3:
    case 4: {
      int p = FindQueue(e, queue);
      if (p < 0) return CloseSlot(e, n, CloseReply::kUnknownPrinter);
      std::string listing = QueueListing(e, p);
      SendBytes(slot.s, listing.data(), int(listing.size()));
      return CloseSlot(e, n, CloseReply::kNone);
    }
    case 5: {
      int p = FindQueue(e, queue);
      if (p < 0) return CloseSlot(e, n, CloseReply::kUnknownPrinter);
      std::vector<std::string_view> words = Operands(rest.substr(queue.size()));
      if (words.empty()) return CloseSlot(e, n, CloseReply::kFailure);
      std::string_view agent = words[0];
      words.erase(words.begin());
      RemoveRequested(e, p, agent, words);
      return CloseSlot(e, n, CloseReply::kNone);
    }
    default:
      return;  // not a command: the slot waits for the next line
  }
}

// A data file's subcommand: the next spool file made for it. The job's
// data files together stay within the largest size taken.
void StartDataFile(LpdEngine& e, int n, std::string_view rest) {
  LpdSlot& slot = e.slots[n];
  auto count = ParseCount(rest, e.dwMaxDataSize - JobBytesSoFar(slot));
  if (!count || int(slot.files.size()) >= kMaxDataFiles) return CloseSlot(e, n, CloseReply::kFailure);
  if (*count == 0 && !(slot.nReceived & kControlComplete)) return CloseSlot(e, n, CloseReply::kFailure);
  int number = NextSpoolNumber(e);
  if (number < 0) return CloseSlot(e, n, CloseReply::kFailure);
  std::string path = SpoolPath(e, number);
  EnsureSpoolDirectory(e);
  int handle = _open(path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY);
  if (handle < 0) return CloseSlot(e, n, CloseReply::kFailure);
  slot.hSpool = handle;
  slot.nSpool = number;
  CopyField(slot.szSpoolPath, sizeof slot.szSpoolPath, path);
  size_t blank = rest.find(' ');
  CopyField(slot.szDataName, sizeof slot.szDataName, blank == std::string_view::npos ? "" : rest.substr(blank + 1));
  slot.dwDataCount = *count;
  slot.dwDataLeft = *count + 1;
  slot.nState = *count ? kSlotDataFile : kSlotDataToEnd;
  if (*count == 0) slot.dwDataLeft = 0;
  if (!SendBytes(slot.s, "", 1)) return CloseSlot(e, n, CloseReply::kFailure);
}

void ReadSubcommand(LpdEngine& e, int n, std::string_view line) {
  LpdSlot& slot = e.slots[n];
  std::string_view rest = line.substr(1);
  switch (line[0]) {
    case 1:
      // Abort job: what was received of it goes.
      DeleteSpoolFiles(slot.files);
      slot.nReceived = 0;
      slot.fields = ControlFields{};
      break;
    case 2: {
      auto count = ParseCount(rest, kMaxControlSize);
      if (!count) return CloseSlot(e, n, CloseReply::kFailure);
      slot.dwControlLeft = *count + 1;
      slot.fields = ControlFields{};
      slot.control.Reset();
      if (!SendBytes(slot.s, "", 1)) return CloseSlot(e, n, CloseReply::kFailure);
      slot.nState = kSlotControlFile;
      break;
    }
    case 3:
      StartDataFile(e, n, rest);
      if (slot.nState == kSlotFree) return;
      break;
    default:
      return CloseSlot(e, n, CloseReply::kFailure);
  }
  slot.nCountdown = e.nTimeout;
}

}  // namespace

int FindQueue(const LpdEngine& e, std::string_view name) {
  if (name.empty()) return -1;
  for (int p = 0; p < kPrinters; ++p)
    if (e.printers[p].szName[0] && name == e.printers[p].szName) return p;
  return -1;
}

std::string QueueListing(const LpdEngine& e, int printer) {
  std::string all;
  int rank = 1;
  for (int j = e.printers[printer].nHead; j >= 0; j = e.jobs[j].nNext, ++rank) {
    const LpdJob& job = e.jobs[j];
    char line[128];
    wsprintf(line, "%2d Job Size: %7ld bytes, ID: %2d, User: %s\n", rank, long(job.dwSize), job.nSpool, job.szUser);
    all += line;
  }
  if (all.empty()) all = "no entries\n";
  return all;
}

void CloseSlot(LpdEngine& e, int n, CloseReply reply) {
  LpdSlot& slot = e.slots[n];
  switch (reply) {
    case CloseReply::kOk:
      SendBytes(slot.s, kOk, 4);
      break;
    case CloseReply::kUnknownPrinter:
      SendBytes(slot.s, kUnknownPrinter, int(strlen(kUnknownPrinter)));
      break;
    case CloseReply::kQueueFull:
      SendBytes(slot.s, kQueueFull, int(strlen(kQueueFull)));
      break;
    case CloseReply::kPrinterOff: {
      char text[64];
      wsprintf(text, "Printer %s is off.", e.printers[slot.nPrinter].szName);
      SendBytes(slot.s, text, int(strlen(text)));
      break;
    }
    case CloseReply::kFailure:  // no positive acknowledgement: the client knows the job is lost
    case CloseReply::kNone:
      break;
  }
  if (slot.s != INVALID_SOCKET) closesocket(slot.s);
  // What was received of a job that is not queued goes with the connection.
  if (slot.hSpool >= 0) {
    _close(slot.hSpool);
    _unlink(slot.szSpoolPath);
  }
  DeleteSpoolFiles(slot.files);
  slot = LpdSlot{};
  e.bWork = true;
}

bool StepSlot(LpdEngine& e, int n, int state) {
  if (n < 0 || n >= kSlots) return false;
  LpdSlot& slot = e.slots[n];
  if (slot.nState != state || state == kSlotFree) return false;
  slot.bStepped = true;
  if (state >= kSlotControlFile) return ReceiveFileBytes(e, n);

  ReadResult r = FillInput(e, n);
  if (r == ReadResult::kEnded || r == ReadResult::kClosed) {
    CloseSlot(e, n, CloseReply::kFailure);
    return true;
  }
  bool progress = r == ReadResult::kGot;
  // Every whole line waiting is handled while the slot stays in its state.
  while (slot.nState == state) {
    char* lf = static_cast<char*>(memchr(slot.input, '\n', size_t(slot.nInput)));
    if (!lf) {
      if (slot.nInput == kReceiveSize) CloseSlot(e, n, CloseReply::kFailure);  // no line is that long
      break;
    }
    int length = int(lf - slot.input);
    std::string line(slot.input, size_t(length));
    slot.nInput -= length + 1;
    memmove(slot.input, lf + 1, size_t(slot.nInput));
    progress = true;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a client ending its lines in CR LF
    if (line.empty()) continue;
    if (state == kSlotCommand)
      ReadCommand(e, n, line);
    else
      ReadSubcommand(e, n, line);
    if (slot.nState == state) slot.nCountdown = e.nTimeout;
  }
  return progress;
}

/*
 * Builds the texts of an LPD job from its settings, and holds helpers for progress and queue
 * replies. The job number goes into the data name base, which the format lines and the U line
 * repeat behind a "d", so one base must serve the whole job. Only QueueLineCutter keeps state
 * between calls.
 */
#include "control_file.h"

#include <cstdio>

namespace {
constexpr size_t kDataNameMax = 31;
constexpr size_t kControlMax = 511;
constexpr size_t kNameInControl = 99;
constexpr size_t kQueueLineMax = 80;

std::string PathTail(const char* path) {
  std::string p = path ? path : "";
  return p.size() > kNameInControl ? p.substr(p.size() - kNameInControl) : p;
}
}  // namespace

// 10:20:30 gives 20 * 15 + 10 + 30 = 340; other times can give the same number.
int JobNumber(const std::tm& local) { return local.tm_min * 15 + local.tm_hour + local.tm_sec; }

std::string DataNameBase(int job, const char* local_host) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", job % 1000);
  std::string name = std::string("fA") + number + (local_host ? local_host : "");
  if (name.size() > kDataNameMax) name.resize(kDataNameMax);
  return name;
}

std::string FormatLines(short format, const std::string& base) {
  static const char kLetters[] = "flptndgvc";
  const std::string d = "d" + base;
  if (format < 0 || format > 8) format = 0;
  // Format 2 needs a title line before its print line: base "fA340pc" gives "TfA340pc", then
  // "pdfA340pc".
  if (format == 2) return "T" + base + "\np" + d + "\n";
  return std::string(1, kLetters[format]) + d + "\n";
}

bool DropsTrailingCtrlZ(short format) { return format < 0 || format > 8 || format == 0 || format == 2; }

std::string ControlText(const char* local_host, const char* user, const char* path, short format,
                        const std::string& base) {
  const std::string host = local_host ? local_host : "";
  const std::string who = user ? user : "";
  const std::string name = PathTail(path);
  std::string text = "H" + host + "\nP" + who + "\nJ" + name + "\nC" + host + "\nL" + who + "\n";
  text += FormatLines(format, base);
  text += "Ud" + base + "\nN" + name + "\n";
  if (text.size() > kControlMax) text.resize(kControlMax);  // not reached with fields of their sizes
  return text;
}

int ProgressPercent(int64_t total, int64_t remaining) {
  if (total <= 0) return 100;
  if (remaining < 0) remaining = 0;
  if (remaining > total) remaining = total;
  // Multiplied before dividing and rounded down: 100 of 300 left gives 66, and 100 appears only
  // when nothing is left.
  return int((total - remaining) * 100 / total);
}

void QueueLineCutter::Feed(std::string_view bytes, const std::function<void(const std::string&)>& line) {
  for (char c : bytes) {
    if (c == '\r') continue;
    if (c == '\n') {
      line(pending_);
      pending_.clear();
      continue;
    }
    // pending_ outlives the call, so a line split between two Feed calls comes out whole.
    pending_ += c;
    if (pending_.size() == kQueueLineMax) {
      line(pending_);
      pending_.clear();
    }
  }
}

// The pieces of an LPD job that follow from its settings alone: the job
// number, the data file's name, the format lines and the control text,
// the byte count announced for a file, the progress of a transfer, and the
// cutting of a queue-state reply into list lines.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

// tm_min * 15 + tm_hour + tm_sec: 0..967.
int JobNumber(const std::tm& local);
// "fA" + the job number in three digits + the local host name, cut to fit
// the 31 characters of szDataName.
std::string DataNameBase(int job, const char* local_host);
// The control-file lines that name the print format of the data file
// (codes above 8 and below 0 print as formatted text, "f").
std::string FormatLines(short format, const std::string& data_name_base);
// Text formats lose a trailing Ctrl-Z (the end-of-file mark of DOS text
// files); every other format sends every byte of the file.
bool DropsTrailingCtrlZ(short format);
// The whole control text: H, P, J, C, L, the format lines, U and N. The
// job and source names keep the last 99 characters of a longer path, so
// the text always fits the 511 characters of szControl.
std::string ControlText(const char* local_host, const char* user, const char* path, short format,
                        const std::string& data_name_base);
// Percent of the bytes sent; an empty file is done at once.
int ProgressPercent(int64_t total, int64_t remaining);

// Cuts a queue-state reply into list lines: lines end at LF, CR is
// dropped, a line is cut at 80 characters and goes on as a new one;
// whatever follows the last LF when the reply ends is dropped.
class QueueLineCutter {
 public:
  void Feed(std::string_view bytes, const std::function<void(const std::string&)>& line);

 private:
  std::string pending_;
};

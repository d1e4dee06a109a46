/*
 * Builds the texts a direct print job sends besides the file's own bytes, without touching
 * settings, files or the connection. The job header is a single string made from its fields. The
 * page header is built once for page 1, with the place of its number noted, and RepeatPageHeader
 * makes the later pages from that copy.
 */
#include "direct_format.h"

#include <cstdio>

namespace {

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

std::string JobHeaderText(const JobHeaderFields& f) {
  const std::string next = ", ";
  const std::string nextTabbed = ",\t\t\t";
  std::string h = "@document(";
  h += "language " + f.language + next;
  h += "ecs on" + next;
  h += "papermargin visible" + next;
  h += "leftmargin " + Quoted(std::to_string(f.leftMargin)) + nextTabbed;
  h += "outlines " + Quoted(f.outlines) + next;
  h += "copies " + Quoted(std::to_string(f.copies)) + next;
  h += "formwidth " + Quoted(std::to_string(f.formWidth)) + next;
  h += "formlength " + Quoted(std::to_string(f.formLength)) + nextTabbed;
  h += "formsperpage " + Quoted(std::to_string(f.formsPerPage)) + next;
  h += "jobheader on" + next;
  h += "host " + Quoted(f.host) + next;
  h += "file " + Quoted(f.file) + next;
  h += "owner " + Quoted(f.owner) + nextTabbed;
  h += "rules " + Quoted(f.rules) + ")";
  return h;
}

// Each name is cut from its table by offset: weekday 3 starts at 9, "Wed". The day is padded to
// three places, so the 5th gives two blanks before the 5, as ctime does.
std::string CtimeText(std::time_t t) {
  static const char kDays[] = "SunMonTueWedThuFriSat";
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays + 3 * (local.tm_wday % 7),
                kMonths + 3 * (local.tm_mon % 12), local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                local.tm_year + 1900);
  return text;
}

PageHeader FirstPageHeader(int formWidth, const std::string& path, const std::string& timeText, bool plainMode) {
  int width = formWidth < 0 ? 0 : formWidth > kWidestForm ? kWidestForm : formWidth;
  // The space left is halved for the two gaps: width 80, a 24-character time and a 12-character
  // path give (80 - 24 - 12 - 14) / 2 = 15 blanks each. A long path makes this negative, and the
  // gaps then vanish.
  int blanks = (width - int(timeText.size()) - int(path.size()) - 14) / 2;
  if (blanks < 0) blanks = 0;
  if (blanks > kWidestForm) blanks = kWidestForm;
  PageHeader h;
  h.bytes.assign(size_t(width), '_');
  // A CR without LF returns to the start of the same line, so the path and time print over the
  // underscores.
  h.bytes += '\r';
  h.bytes += path;
  h.bytes.append(size_t(blanks), ' ');
  h.bytes += timeText;
  h.bytes.append(size_t(blanks), ' ');
  h.bytes += "Page ";
  // Noted before the digit is added, so it is the digit's own index.
  h.pageNumberAt = h.bytes.size();
  h.bytes += "1";
  h.pageNumberLength = 1;
  h.bytes += "\r\n\r\n";
  if (plainMode) h.bytes += '\n';
  return h;
}

std::string RepeatPageHeader(const PageHeader& first, int page) {
  // Works on a copy, so first still holds the one digit "1" that pageNumberLength describes; page
  // 12 replaces it and makes the header one byte longer.
  std::string bytes = first.bytes;
  if (first.pageNumberAt + first.pageNumberLength <= bytes.size())
    bytes.replace(first.pageNumberAt, first.pageNumberLength, std::to_string(page));
  return bytes;
}

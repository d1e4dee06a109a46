// The texts of the direct printer connection that follow from the settings
// alone: the one-line job header in the printer's job language, the page
// header that starts each page of a formatted text file, and the time text
// of a file as the C run time's ctime writes it. Each is built whole, in a
// string sized for the longest fields (a 150-character language, a
// 260-character path, a 132-column rule), never in a fixed send buffer.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

// The widest form the page header rules: 132 columns.
constexpr int kWidestForm = 132;

struct JobHeaderFields {
  std::string language;
  int leftMargin = 0;
  std::string outlines, rules;
  int copies = 1, formWidth = 80, formLength = 63, formsPerPage = 1;
  std::string host, file, owner;
};
// "@document(language ..., ecs on, ..., rules "...")", without a line end.
std::string JobHeaderText(const JobHeaderFields& f);

// "Wed Jun 30 21:49:08 1993" (ctime's text without its line end), of the
// local time.
std::string CtimeText(std::time_t t);

// The page header of page 1: a rule of the form's width in underscores and
// a CR, then path, blanks, time text, blanks, "Page 1", CR LF CR LF (and one
// more LF in mode 2). pageNumberAt is where the page number stands.
struct PageHeader {
  std::string bytes;
  size_t pageNumberAt = 0;
  size_t pageNumberLength = 0;
};
PageHeader FirstPageHeader(int formWidth, const std::string& path, const std::string& timeText, bool plainMode);
// The header again with another page number, the rest unchanged.
std::string RepeatPageHeader(const PageHeader& first, int page);

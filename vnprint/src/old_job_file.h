// The older text form of job files, read only: decimal numbers and words
// separated by white space (versions below 95 write blanks of the language
// as '$'), from version 95 on strings as a length and that many characters.
#pragma once

#include <string_view>

#include "job_settings.h"

// Reads the text into the settings; fields missing at the end keep their
// values, and every string is cut to its field.
void ParseOldJobText(std::string_view text, JobSettings& s);
// Reads the file (text mode); false, after string 913 with the path, when
// it cannot be opened.
bool ReadOldJobFile(const char* path, JobSettings& s);

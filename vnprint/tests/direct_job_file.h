// Version-96 job files of the direct connection (protocol 1) with every
// form setting of their own, built byte by byte for the tests.
#pragma once

#include <string>

#include "job_file_bytes.h"

namespace vnprinttest {

struct DirectJobFields {
  std::string host = "127.0.0.1", user = "ann";
  std::string language = "ascii", outlines = "off", rules = "off";
  int copies = 1, escO = 0, formsPerPage = 1, formLength = 63, formWidth = 80, pageHeader = 1, leftMargin = 0;
  int mode = 0;
};

inline std::string DirectJobFileBytes(const DirectJobFields& f) {
  std::string b = Word(96) + Str("txt\r\ndoc\r\nbat\r\nasc") + Str("bmp\r\nexe\r\ncom\r\nbin") + Word(0);
  for (int v : {f.copies, f.escO, f.formsPerPage, f.formLength, f.formWidth, f.pageHeader, f.leftMargin}) b += Word(v);
  b += Word(1) + Word(f.mode) + Word(0) + Word(0);
  b += Str(f.language) + Str(f.outlines) + Str(f.rules) + Str("lp") + Str(f.host) + Str(f.user);
  b += Word(1) + Str("*.*");
  b += Word(22) + std::string(20, '\0');
  return b;
}

}  // namespace vnprinttest

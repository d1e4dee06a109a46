// Version-96 job files as VNPRINT writes them, built byte by byte for the
// tests.
#pragma once

#include <string>

namespace vnprinttest {

// Numbers become two bytes, low byte first, and strings carry their length in front; JobFileBytes
// joins these in file order, with the caller's fields in their places.
inline std::string Word(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string Str(const std::string& s) {
  // A length byte of 255 marks the long form, so 254 is the longest short string: 300 gives FF 2C
  // 01.
  if (s.size() < 255) return std::string(1, char(s.size())) + s;
  return "\xFF" + Word(int(s.size())) + s;
}

struct JobFileFields {
  std::string host = "127.0.0.1", user = "ann", queue = "lp";
  short protocol = 0, format = 0;
};

inline std::string JobFileBytes(const JobFileFields& f) {
  std::string b = Word(96) + Str("txt\r\ndoc\r\nbat\r\nasc") + Str("bmp\r\nexe\r\ncom\r\nbin") + Word(0);
  for (int v : {1, 0, 1, 63, 80, 1, 0}) b += Word(v);
  b += Word(f.protocol) + Word(0) + Word(f.format) + Word(0);
  b += Str("ascii") + Str("off") + Str("off") + Str(f.queue) + Str(f.host) + Str(f.user);
  b += Word(1) + Str("*.*");
  b += Word(22) + std::string(20, '\0');
  return b;
}

}  // namespace vnprinttest

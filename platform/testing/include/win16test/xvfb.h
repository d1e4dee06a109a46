// An X server of the test's own: Debian's Xvfb on a display number it picks
// itself (-displayfd), ended with the object (and with the test process).
#pragma once

#include <string>

namespace win16test {

class Xvfb {
 public:
  // Starts Xvfb with one 24-bit screen; ok() is false (with why()) when
  // Xvfb is not installed or does not come up within the time limit.
  explicit Xvfb(int width = 1024, int height = 768, int time_limit_ms = 15000);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  const std::string& why() const { return why_; }

 private:
  int pid_ = -1;
  std::string display_;
  std::string why_;
};

}  // namespace win16test

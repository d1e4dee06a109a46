// A little-endian reader over resource bytes that never reads past the end:
// a read beyond it fails and every later read fails too.
#pragma once

#include <span>
#include <string>

#include "win/types.h"

namespace win16::resources {

class ByteReader {
 public:
  explicit ByteReader(std::span<const BYTE> data) : data_(data) {}
  bool ok() const { return ok_; }
  size_t offset() const { return at_; }
  size_t left() const { return ok_ ? data_.size() - at_ : 0; }
  BYTE Byte() { return Need(1) ? data_[at_++] : 0; }
  WORD Word() {
    if (!Need(2)) return 0;
    WORD v = WORD(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  DWORD Dword() {
    DWORD lo = Word();
    return lo | DWORD(Word()) << 16;
  }
  // A NUL-terminated string.
  std::string Text() {
    std::string s;
    for (;;) {
      if (!Need(1)) return s;
      char c = char(data_[at_++]);
      if (!c) return s;
      s += c;
    }
  }
  std::span<const BYTE> Bytes(size_t n) {
    if (!Need(n)) return {};
    auto s = data_.subspan(at_, n);
    at_ += n;
    return s;
  }
  BYTE PeekByte() const { return ok_ && at_ < data_.size() ? data_[at_] : 0; }

 private:
  bool Need(size_t n) {
    if (!ok_ || data_.size() - at_ < n) ok_ = false;
    return ok_;
  }
  std::span<const BYTE> data_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace win16::resources

// wsprintf and wvsprintf: Windows' subset of printf. Conversions c d i u x X
// s and %%, flags '-' '0' '#', a width, a precision (the most characters of a
// string, the fewest digits of a number) and the size prefixes 'h' (16 bits)
// and 'l' (32 bits, as LONG and DWORD). The output stops at 1024 bytes with
// its NUL, as Windows' does.
#include <cstdint>
#include <cstring>

#include "win/kernel.h"

namespace {

// Formatting runs through three layers: wvsprintf parses each conversion, Number or the string and
// character cases build its body, and Pad places it in the field. All characters pass through
// Output, which drops those beyond the limit while parsing carries on. The result is therefore the
// count stored, not the count a larger buffer would have received.
constexpr size_t kMaxOutput = 1024;  // including the NUL

class Output {
 public:
  explicit Output(LPSTR buffer) : buffer_(buffer) {}
  void Put(char c) {
    // The +1 reserves room for Finish's NUL, so length_ stops at 1023.
    if (length_ + 1 < kMaxOutput) buffer_[length_++] = c;
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Write(const char* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(s[i]);
  }
  int Finish() {
    buffer_[length_] = '\0';
    return static_cast<int>(length_);
  }

 private:
  LPSTR buffer_;
  size_t length_ = 0;
};

struct Conversion {
  bool left = false;
  bool zero = false;
  bool alternate = false;
  int width = 0;
  // -1 means none was given, since an explicit 0 has its own effect in Number.
  int precision = -1;
  char size = 0;  // 'h', 'l' or 0
};

// Digits of value in the base, most significant first; returns the count.
int Digits(uint32_t value, unsigned base, bool upper, char* out) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char reversed[16];
  int n = 0;
  // Runs at least once so that 0 gives "0".
  do {
    reversed[n++] = set[value % base];
    value /= base;
  } while (value != 0);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// Zeros go between prefix and body, blanks outside both: "%#06x" of 26 gives "0x001a". Left
// alignment overrides the zero flag.
void Pad(Output& out, const Conversion& conv, const char* prefix, size_t prefix_len, const char* body, size_t body_len) {
  int fill = conv.width - static_cast<int>(prefix_len + body_len);
  if (fill < 0) fill = 0;
  if (!conv.left && !conv.zero) out.Repeat(' ', fill);
  out.Write(prefix, prefix_len);
  if (!conv.left && conv.zero) out.Repeat('0', fill);
  out.Write(body, body_len);
  if (conv.left) out.Repeat(' ', fill);
}

void Number(Output& out, const Conversion& conv, uint32_t magnitude, bool negative, unsigned base, bool upper) {
  // Holds the 32 leading zeros the loop below allows plus the 16 bytes of digits.
  char body[48];
  char digits[16];
  int n = Digits(magnitude, base, upper, digits);
  int len = 0;
  // An explicit precision of 0 prints the value 0 as no digits at all.
  if (conv.precision == 0 && magnitude == 0) n = 0;
  for (int i = n; i < conv.precision && len < 32; ++i) body[len++] = '0';
  std::memcpy(body + len, digits, static_cast<size_t>(n));
  len += n;
  const char* prefix = "";
  if (negative) prefix = "-";
  else if (conv.alternate && base == 16 && magnitude != 0) prefix = upper ? "0X" : "0x";
  Conversion padded = conv;
  // A precision already sets the digit count, so the rest of the field is filled with blanks:
  // "%05.3d" of 7 gives "  007".
  if (conv.precision >= 0) padded.zero = false;
  Pad(out, padded, prefix, std::strlen(prefix), body, static_cast<size_t>(len));
}

}  // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
  if (!buffer) return 0;
  Output out(buffer);
  if (!format) return out.Finish();
  va_list ap;
  // Works on a copy so that the caller's list is not advanced.
  va_copy(ap, args);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    const char* start = p;
    ++p;
    Conversion conv;
    // Flags come before the width, so in "%08x" the 0 is a flag and the 8 the width.
    for (;; ++p) {
      if (*p == '-') conv.left = true;
      else if (*p == '0') conv.zero = true;
      else if (*p == '#') conv.alternate = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') {
      // Once the width reaches 1024, further digits are consumed but not added, which keeps the
      // int from overflowing.
      if (conv.width < 1024) conv.width = conv.width * 10 + (*p - '0');
      ++p;
    }
    if (*p == '.') {
      ++p;
      conv.precision = 0;
      while (*p >= '0' && *p <= '9') {
        if (conv.precision < 1024) conv.precision = conv.precision * 10 + (*p - '0');
        ++p;
      }
    }
    if (*p == 'l' || *p == 'L' || *p == 'h' || *p == 'H') {
      conv.size = static_cast<char>(*p == 'L' ? 'l' : (*p == 'H' ? 'h' : *p));
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i': {
        int32_t v = va_arg(ap, int);
        // Keeps the low 16 bits with their sign: 70000 prints as 4464.
        if (conv.size == 'h') v = static_cast<int16_t>(v);
        // Negating as unsigned also works for the lowest value, whose magnitude 2147483648 does
        // not fit an int32_t.
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        Number(out, conv, magnitude, v < 0, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t v = va_arg(ap, unsigned int);
        if (conv.size == 'h') v = static_cast<uint16_t>(v);
        Number(out, conv, v, false, *p == 'u' ? 10 : 16, *p == 'X');
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(ap, int));
        Conversion s = conv;
        // Characters and strings are padded with blanks even when the zero flag is given.
        s.zero = false;
        Pad(out, s, "", 0, &c, 1);
        break;
      }
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (!s) s = "(null)";
        size_t len = 0;
        while (s[len] != '\0' && (conv.precision < 0 || len < static_cast<size_t>(conv.precision))) ++len;
        Conversion padded = conv;
        padded.zero = false;
        Pad(out, padded, "", 0, s, len);
        break;
      }
      case '%':
        out.Put('%');
        break;
      case '\0':
        // A lone '%' at the end is copied as it stands.
        out.Write(start, static_cast<size_t>(p - start));
        // Steps back so that the loop's ++p lands on the NUL again and ends there instead of
        // running past it.
        --p;
        break;
      // No argument is consumed here, so the next conversion takes the one this might have been
      // meant for.
      default:
        // An unknown conversion is copied as it stands.
        out.Write(start, static_cast<size_t>(p - start + 1));
        break;
    }
  }
  va_end(ap);
  return out.Finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = wvsprintf(buffer, format, ap);
  va_end(ap);
  return n;
}

// ACCELERATORS: the 16-bit accelerator table, five bytes an entry: the
// flags (FVIRTKEY 0x01, FNOINVERT 0x02, FSHIFT 0x04, FCONTROL 0x08, FALT
// 0x10, and 0x80 on the last entry), the key and the command id.
//   "a", id              the character a
//   "^C", id             Ctrl+C, the control character 3
//   VK_F1, id, VIRTKEY   a virtual key, with SHIFT, CONTROL, ALT, NOINVERT
//   65, id, ASCII        a character by number
#include <cctype>

#include "parser.h"

namespace rc {
namespace {

constexpr uint8_t kVirtKey = 0x01, kNoInvert = 0x02, kShift = 0x04, kControl = 0x08, kAlt = 0x10, kLast = 0x80;

}  // namespace

bool Parser::Accelerators(Resource& res) {
  res.flags = MemoryOptions(res.flags);
  if (!ExpectBegin()) return false;
  Bytes out;
  size_t last = SIZE_MAX;
  while (!IsEnd()) {
    if (AtEnd()) return Expected("END");
    Location where = Here();
    uint16_t key = 0;
    bool from_string = false, control_char = false;
    if (pos_ < t_.size() && t_[pos_].kind == TokenKind::String) {
      const std::string s = t_[pos_++].text;
      from_string = true;
      if (s.size() == 2 && s[0] == '^') {
        char c = char(std::toupper((unsigned char)s[1]));
        if (c < '@' || c > '_') {
          error_ = Error{where, "expected a letter after ^"};
          return false;
        }
        key = uint16_t(c - '@');
        control_char = true;
      } else if (s.size() == 1) {
        key = uint8_t(s[0]);
      } else {
        error_ = Error{where, "expected one character or ^ and a letter in quotes"};
        return false;
      }
    } else {
      auto v = Word();
      if (!v) return false;
      key = uint16_t(*v);
    }
    if (!Expect(",")) return false;
    auto id = Word();
    if (!id) return false;
    uint8_t flags = 0;
    bool ascii = false;
    while (Punct(",")) {
      if (Keyword("VIRTKEY")) flags |= kVirtKey;
      else if (Keyword("ASCII")) ascii = true;
      else if (Keyword("NOINVERT")) flags |= kNoInvert;
      else if (Keyword("SHIFT")) flags |= kShift;
      else if (Keyword("CONTROL")) flags |= kControl;
      else if (Keyword("ALT")) flags |= kAlt;
      else return Expected("VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL or ALT");
    }
    if ((flags & kVirtKey) && ascii) {
      error_ = Error{where, "expected VIRTKEY or ASCII, not both"};
      return false;
    }
    if ((flags & kVirtKey) && control_char) {
      error_ = Error{where, "expected a key for VIRTKEY, not a control character"};
      return false;
    }
    // A virtual key written as a character is the key of its capital.
    if ((flags & kVirtKey) && from_string) key = uint16_t(std::toupper(key));
    last = out.v.size();
    out.Byte(flags);
    out.Word(key);
    out.Word(*id);
  }
  ++pos_;
  if (last != SIZE_MAX) out.v[last] |= kLast;
  res.bytes = std::move(out.v);
  return true;
}

}  // namespace rc

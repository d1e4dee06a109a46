// RCDATA: user data, BEGIN ... END of numbers and strings.
#include "parser.h"

namespace rc {

// User data: numbers as 16-bit words (32 bits with an L suffix), strings
// as their bytes without a terminating NUL, unless written with "\0".
bool Parser::RcData(Resource& res) {
  res.flags = MemoryOptions(res.flags);
  if (!ExpectBegin()) return false;
  Bytes data;
  while (!IsEnd()) {
    if (AtEnd()) return Expected("END");
    if (t_[pos_].kind == TokenKind::String) {
      const std::string& s = t_[pos_++].text;
      data.v.insert(data.v.end(), s.begin(), s.end());
    } else {
      bool wide = t_[pos_].kind == TokenKind::Number &&
                  (t_[pos_].text.find_first_of("lL") != std::string::npos);
      auto v = Number();
      if (!v) return false;
      if (wide) data.Dword(*v);
      else data.Word(uint16_t(*v));
    }
    if (!IsEnd() && !Expect(",")) return false;
  }
  ++pos_;
  res.bytes = std::move(data.v);
  return true;
}

}  // namespace rc

// Recursive descent over the C precedence levels; all arithmetic is 32-bit
// unsigned, as the classic compiler's long values.
#include "expression.h"

#include <strings.h>

namespace rc {
namespace {

// Evaluates a constant expression straight from the token list, without building a tree. Top
// enters at the loosest operator; each level reads its operands from the next tighter one and
// folds them left to right, down to Unary, which reads numbers and parentheses. The levels share
// the caller's position, so it moves as tokens are used and stays where parsing stopped after a
// failure. An empty optional means failure, with the error already filled in by Fail, and each
// level passes it up at once.
class Reader {
 public:
  Reader(const std::vector<Token>& tokens, size_t& pos, Error& error) : t_(tokens), pos_(pos), error_(error) {}

  std::optional<uint32_t> Top(uint32_t base) {
    auto v = LogicalOr(base);
    return v;
  }

 private:
  bool IsPunct(const char* p) const {
    return pos_ < t_.size() && t_[pos_].kind == TokenKind::Punct && t_[pos_].text == p;
  }
  bool IsNot() const {
    return pos_ < t_.size() && t_[pos_].kind == TokenKind::Identifier && strcasecmp(t_[pos_].text.c_str(), "NOT") == 0;
  }
  std::nullopt_t Fail(const std::string& what) {
    // Past the last token there is no location to report, so the last token's is used, or a
    // default one for an empty list.
    error_.where = pos_ < t_.size() ? t_[pos_].where : (t_.empty() ? Location{} : t_.back().where);
    error_.message = "expected " + what + ", found " + Describe(t_, pos_);
    return std::nullopt;
  }

  std::optional<uint32_t> LogicalOr(uint32_t base) {
    auto v = LogicalAnd(base);
    while (v && IsPunct("||")) {
      ++pos_;
      // The right side is parsed even when the left already decides the result, because its tokens
      // must be consumed; 1 || 1/0 therefore still fails. Only the leftmost operand receives base.
      auto r = LogicalAnd(0);
      if (!r) return r;
      v = (*v || *r) ? 1 : 0;
    }
    return v;
  }
  std::optional<uint32_t> LogicalAnd(uint32_t base) {
    auto v = BitOr(base);
    while (v && IsPunct("&&")) {
      ++pos_;
      auto r = BitOr(0);
      if (!r) return r;
      v = (*v && *r) ? 1 : 0;
    }
    return v;
  }
  // term { '|' term }, where a term may be NOT x, which clears x's bits.
  std::optional<uint32_t> BitOr(uint32_t base) {
    // Terms apply in order on top of base: with base 0x50000000, NOT 0x10000000 | 1 gives
    // 0x40000001. With base 0, 1 | NOT 1 gives 0 but NOT 1 | 1 gives 1.
    uint32_t v = base;
    for (;;) {
      if (IsNot()) {
        ++pos_;
        // Unary keeps NOT to a single operand, so the next | starts a fresh term.
        auto r = Unary();
        if (!r) return r;
        v &= ~*r;
      } else {
        auto r = BitXor();
        if (!r) return r;
        v |= *r;
      }
      if (!IsPunct("|")) return v;
      ++pos_;
    }
  }
  std::optional<uint32_t> BitXor() {
    auto v = BitAnd();
    while (v && IsPunct("^")) {
      ++pos_;
      auto r = BitAnd();
      if (!r) return r;
      *v ^= *r;
    }
    return v;
  }
  std::optional<uint32_t> BitAnd() {
    auto v = Equality();
    while (v && IsPunct("&")) {
      ++pos_;
      auto r = Equality();
      if (!r) return r;
      *v &= *r;
    }
    return v;
  }
  std::optional<uint32_t> Equality() {
    auto v = Relational();
    while (v && (IsPunct("==") || IsPunct("!="))) {
      bool eq = t_[pos_++].text == "==";
      auto r = Relational();
      if (!r) return r;
      // Comparing the match with eq serves both operators: for 3 != 4 both are false, which yields
      // 1.
      v = ((*v == *r) == eq) ? 1 : 0;
    }
    return v;
  }
  std::optional<uint32_t> Relational() {
    auto v = Shift();
    while (v && (IsPunct("<") || IsPunct(">") || IsPunct("<=") || IsPunct(">="))) {
      std::string op = t_[pos_++].text;
      auto r = Shift();
      if (!r) return r;
      // Ordering is signed, unlike the rest of the arithmetic, so -1 < 0 holds although -1 is
      // stored as 0xFFFFFFFF.
      int32_t a = int32_t(*v), b = int32_t(*r);
      bool res = op == "<" ? a < b : op == ">" ? a > b : op == "<=" ? a <= b : a >= b;
      v = res ? 1 : 0;
    }
    return v;
  }
  std::optional<uint32_t> Shift() {
    auto v = Additive();
    while (v && (IsPunct("<<") || IsPunct(">>"))) {
      bool left = t_[pos_++].text == "<<";
      auto r = Additive();
      if (!r) return r;
      // Shifting a 32-bit value by 32 or more is undefined in C++, so the count wraps: 1 << 33
      // gives 2.
      uint32_t n = *r & 31;
      *v = left ? *v << n : *v >> n;
    }
    return v;
  }
  std::optional<uint32_t> Additive() {
    auto v = Multiplicative();
    while (v && (IsPunct("+") || IsPunct("-"))) {
      bool plus = t_[pos_++].text == "+";
      auto r = Multiplicative();
      if (!r) return r;
      *v = plus ? *v + *r : *v - *r;
    }
    return v;
  }
  std::optional<uint32_t> Multiplicative() {
    auto v = Unary();
    while (v && (IsPunct("*") || IsPunct("/") || IsPunct("%"))) {
      std::string op = t_[pos_++].text;
      auto r = Unary();
      if (!r) return r;
      if (op != "*" && *r == 0) {
        // Steps back so that the error names the divisor's last token rather than the one after
        // it.
        --pos_;
        return Fail("a divisor other than 0");
      }
      *v = op == "*" ? *v * *r : op == "/" ? *v / *r : *v % *r;
    }
    return v;
  }
  std::optional<uint32_t> Unary() {
    if (pos_ >= t_.size()) return Fail("a number");
    const Token& tok = t_[pos_];
    if (tok.kind == TokenKind::Number) {
      ++pos_;
      return tok.number;
    }
    if (tok.kind == TokenKind::Punct) {
      if (tok.text == "-" || tok.text == "~" || tok.text == "!" || tok.text == "+") {
        ++pos_;
        auto r = Unary();
        if (!r) return r;
        if (tok.text == "-") return 0u - *r;
        if (tok.text == "~") return ~*r;
        if (tok.text == "!") return *r ? 0u : 1u;
        return r;
      }
      if (tok.text == "(") {
        ++pos_;
        // Parentheses start again from 0, so a NOT inside them cannot clear bits of the outer
        // base.
        auto r = LogicalOr(0);
        if (!r) return r;
        if (!IsPunct(")")) return Fail("')'");
        ++pos_;
        return r;
      }
    }
    return Fail("a number");
  }

  const std::vector<Token>& t_;
  size_t& pos_;
  Error& error_;
};

}  // namespace

// Stops at the first token that cannot continue the expression, such as a comma, and leaves pos
// there without an error; the caller checks what follows.
std::optional<uint32_t> Evaluate(const std::vector<Token>& tokens, size_t& pos, Error& error, uint32_t base) {
  return Reader(tokens, pos, error).Top(base);
}

std::string Describe(const std::vector<Token>& tokens, size_t pos) {
  if (pos >= tokens.size()) return "the end of the script";
  const Token& t = tokens[pos];
  switch (t.kind) {
    case TokenKind::String:
      return "\"" + t.text + "\"";
    case TokenKind::Number:
      // A number token without text is shown by its value in decimal.
      return t.text.empty() ? std::to_string(t.number) : t.text;
    default:
      return "'" + t.text + "'";
  }
}

}  // namespace rc

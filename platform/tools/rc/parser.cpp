// The script's top level (a resource's name, its type and the statement
// for it) and the token helpers every statement uses.
#include "parser.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "expression.h"

namespace rc {

// Turns the token list into resources in one pass: Run reads a name and a type, hands the rest to
// that type's statement and appends the result. The helpers share the cursor pos_; those that test
// for a keyword or a punctuation mark move it on a match alone, so alternatives can be tried in
// turn. A fault is left in error_, and callers return at once. String tables bear no name and
// become resources after the last statement.
const Location& Parser::Here() const {
  static const Location nowhere;
  if (pos_ < t_.size()) return t_[pos_].where;
  return t_.empty() ? nowhere : t_.back().where;
}

bool Parser::IsKeyword(const char* word) const {
  return pos_ < t_.size() && t_[pos_].kind == TokenKind::Identifier && strcasecmp(t_[pos_].text.c_str(), word) == 0;
}

bool Parser::Keyword(const char* word) {
  if (!IsKeyword(word)) return false;
  ++pos_;
  return true;
}

bool Parser::IsPunct(const char* p) const {
  return pos_ < t_.size() && t_[pos_].kind == TokenKind::Punct && t_[pos_].text == p;
}

bool Parser::Punct(const char* p) {
  if (!IsPunct(p)) return false;
  ++pos_;
  return true;
}

// Returns false so that a statement can end with "return Fail(...)"; the place reported is the
// current token, or the last one when the script has run out.
bool Parser::Fail(const std::string& message) {
  error_ = Error{Here(), message};
  if (pos_ >= t_.size() && !t_.empty()) error_.where = t_.back().where;
  return false;
}

bool Parser::Expected(const std::string& what) { return Fail("expected " + what + ", found " + Describe(t_, pos_)); }

bool Parser::Expect(const char* p) { return Punct(p) || Expected(std::string("'") + p + "'"); }

bool Parser::ExpectBegin() {
  if (Keyword("BEGIN") || Punct("{")) return true;
  return Expected("BEGIN");
}

std::optional<uint32_t> Parser::Number() {
  auto v = Evaluate(t_, pos_, error_);
  return v;
}

std::optional<uint32_t> Parser::Word() {
  // Kept so that a number out of range is reported at its first token, not at the one after it.
  size_t at = pos_;
  auto v = Number();
  if (!v) return v;
  // Negative 16-bit values (-1 as an id) are fine; anything wider is not.
  if (*v > 0xFFFF && *v < 0xFFFF8000u) {
    pos_ = at;
    Expected("a number from 0 to 65535");
    return std::nullopt;
  }
  // -1 arrives as 0xFFFFFFFF and leaves as 0xFFFF; -32768 (0xFFFF8000) is the lowest negative
  // value let through, and 70000 has been refused above.
  return *v & 0xFFFF;
}

std::optional<uint32_t> Parser::Style(uint32_t base) { return Evaluate(t_, pos_, error_, base); }

std::optional<std::string> Parser::String(const char* what) {
  if (pos_ < t_.size() && t_[pos_].kind == TokenKind::String) return t_[pos_++].text;
  Expected(what);
  return std::nullopt;
}

// A resource name: a number (or an id the headers define), else a name,
// kept in upper case as Windows compares names.
std::optional<ResourceId> Parser::Id() {
  // Macros are expanded before parsing, so an id defined as a number is a number token by now and
  // goes to Word below.
  if (pos_ < t_.size() && (t_[pos_].kind == TokenKind::Identifier || t_[pos_].kind == TokenKind::String)) {
    std::string name = t_[pos_++].text;
    if (name.empty()) {
      // Steps back so that the message names the empty string itself.
      --pos_;
      Expected("a resource name");
      return std::nullopt;
    }
    for (char& c : name) c = char(std::toupper((unsigned char)c));
    return ResourceId{0, name};
  }
  auto v = Word();
  if (!v) return std::nullopt;
  return ResourceId{uint16_t(*v), ""};
}

// Options apply in the order written and a later one wins: "DISCARDABLE FIXED" ends with neither
// bit, "FIXED DISCARDABLE" with both moveable and discardable. SHARED and NONSHARED are read and
// change nothing.
uint16_t Parser::MemoryOptions(uint16_t flags) {
  for (;;) {
    if (Keyword("PRELOAD")) flags |= kMemPreload;
    else if (Keyword("LOADONCALL")) flags &= ~kMemPreload;
    else if (Keyword("MOVEABLE")) flags |= kMemMoveable;
    else if (Keyword("FIXED")) flags &= ~(kMemMoveable | kMemDiscardable);
    else if (Keyword("DISCARDABLE")) flags |= kMemDiscardable | kMemMoveable;
    else if (Keyword("PURE")) flags |= kMemPure;
    else if (Keyword("IMPURE")) flags &= ~kMemPure;
    else if (Keyword("SHARED") || Keyword("NONSHARED")) continue;
    else return flags;
  }
}

// Looks the name up once preprocessing is over, so the macro's last definition counts.
std::optional<uint32_t> Parser::Defined(const char* name) {
  auto v = pre_.Value(name, Here());
  if (!v) Fail(std::string("expected ") + name + " to be defined: the script needs #include <windows.h>");
  return v;
}

std::optional<uint32_t> Parser::DefinedAll(std::initializer_list<const char*> names) {
  uint32_t value = 0;
  for (const char* name : names) {
    auto v = Defined(name);
    if (!v) return std::nullopt;
    value |= *v;
  }
  return value;
}

bool Parser::Run(std::vector<Resource>& out) {
  while (!AtEnd()) {
    // Tested before Id, which would take the word for a resource's name.
    if (Keyword("STRINGTABLE")) {
      if (!StringTable()) return false;
      continue;
    }
    Resource res;
    // Taken before Id moves the cursor, so that a duplicate is reported at its name.
    res.where = Here();
    auto name = Id();
    if (!name) return false;
    res.name = *name;
    bool ok;
    if (Keyword("DIALOG")) res.type.ordinal = kTypeDialog, ok = Dialog(res);
    else if (Keyword("MENU")) res.type.ordinal = kTypeMenu, ok = Menu(res);
    else if (Keyword("ACCELERATORS")) res.type.ordinal = kTypeAccelerator, ok = Accelerators(res);
    else if (Keyword("BITMAP")) res.type.ordinal = kTypeBitmap, ok = Picture(res, kTypeBitmap);
    else if (Keyword("ICON")) res.type.ordinal = kTypeIcon, ok = Picture(res, kTypeIcon);
    else if (Keyword("CURSOR")) res.type.ordinal = kTypeCursor, ok = Picture(res, kTypeCursor);
    else if (Keyword("RCDATA")) res.type.ordinal = kTypeRcData, ok = RcData(res);
    else return Expected("a resource type (DIALOG, MENU, ACCELERATORS, STRINGTABLE, BITMAP, ICON, CURSOR, RCDATA)");
    if (!ok) return false;
    // Names are in upper case by now, so "Main" and "MAIN" of one type clash; the same name under
    // two types is allowed.
    for (const Resource& other : out)
      if (other.type == res.type && other.name == res.name) {
        error_ = Error{res.where, "a second resource of this type and name (the first is at line " +
                                      std::to_string(other.where.line) + ")"};
        return false;
      }
    out.push_back(std::move(res));
  }
  return FinishStringTables(out);
}

}  // namespace rc

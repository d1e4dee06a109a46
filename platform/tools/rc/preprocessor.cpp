// The preprocessor works a line at a time: comments are removed first
// (keeping the line count), continued lines are joined, and each logical
// line is either a directive or script text that is tokenized and expanded.
#include "preprocessor.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "expression.h"

namespace rc {
namespace {

// Turns a script and its includes into one list of expanded tokens. ProcessFile cleans and splits
// a file, sends lines that start with # to Directive, and tokenizes and expands the others into
// the output. Directive keeps the macros and the state of the #if groups, and calls ProcessFile
// again for an include. Headers run with directives_only, so they change macros but add no tokens.
// The macro table, the set of files to read once and the list of files read are shared across
// includes, and Value answers from that table later.
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxExpansionDepth = 64;

struct Line {
  std::string text;
  int number;  // line of the file where it starts
};

// Removes // and /* */ comments outside strings and character literals;
// a block comment keeps its newlines so that line numbers stay true.
std::string StripComments(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0, n = in.size();
  while (i < n) {
    char c = in[i];
    if (c == '"' || c == '\'') {
      char quote = c;
      out += c;
      ++i;
      // Stops at the line's end as well, so a lone apostrophe, as in "don't", hides no comment on
      // later lines.
      while (i < n && in[i] != quote && in[i] != '\n') {
        // Copies the backslash with the character after it, so that \" does not end the string; a
        // backslash before a newline is left to continue the line.
        if (in[i] == '\\' && i + 1 < n && in[i + 1] != '\n') out += in[i++];
        out += in[i++];
      }
      if (i < n && in[i] == quote) out += in[i++];
    } else if (c == '/' && i + 1 < n && in[i + 1] == '/') {
      while (i < n && in[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
      i += 2;
      while (i < n && !(in[i] == '*' && i + 1 < n && in[i + 1] == '/')) {
        if (in[i] == '\n') out += '\n';
        ++i;
      }
      // A comment that is never closed runs to the end of the text.
      i = i < n ? i + 2 : n;
      out += ' ';
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Logical lines: a backslash at the end of a line continues it.
std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string physical;
  int number = 0;
  Line current{"", 0};
  bool continuing = false;
  while (std::getline(in, physical)) {
    ++number;
    // Must go before the test for a backslash, or a continued line with a CRLF ending would be
    // missed.
    if (!physical.empty() && physical.back() == '\r') physical.pop_back();
    if (!continuing) current = Line{"", number};
    bool continued = !physical.empty() && physical.back() == '\\';
    if (continued) physical.pop_back();
    current.text += physical;
    continuing = continued;
    if (!continuing) lines.push_back(current);
  }
  // A backslash on the very last line continues nothing, but its text still counts.
  if (continuing) lines.push_back(current);
  return lines;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\f\v");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\f\v");
  return s.substr(a, b - a + 1);
}

// The cast matters: std::isalpha is undefined for a negative char, which bytes above 127 can be.
bool IsIdentStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// One escape after a backslash; i is at the character after it.
char Escape(const std::string& s, size_t& i) {
  // The caller makes sure a character is there; i ends after the whole escape.
  char c = s[i++];
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'a':  // the classic compiler's right-align mark in menu texts
      return '\b';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'x': {
      int value = 0, digits = 0;
      // Takes at most two digits, so \x41B is 'A' followed by 'B'; \x with no digit gives a zero
      // byte.
      while (digits < 2 && i < s.size() && std::isxdigit((unsigned char)s[i])) {
        char d = s[i++];
        value = value * 16 + (std::isdigit((unsigned char)d) ? d - '0' : (std::tolower(d) - 'a' + 10));
        ++digits;
      }
      return char(value);
    }
    default:
      if (c >= '0' && c <= '7') {
        // The first digit is read already and two more may follow: \101 is 65, 'A'. \777 is 511
        // and is cut to 255.
        int value = c - '0', digits = 1;
        while (digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') value = value * 8 + (s[i++] - '0'), ++digits;
        return char(value & 0xFF);
      }
      return c;  // \\ \" \' and any other character stand for themselves
  }
}

}  // namespace

std::optional<std::vector<Token>> TokenizeLine(const std::string& line, const Location& where, Error& error) {
  std::vector<Token> tokens;
  size_t i = 0, n = line.size();
  // All tokens of a line carry the same place, so a fault names the line and no column.
  auto fail = [&](const std::string& message) {
    error = Error{where, message};
    return std::nullopt;
  };
  while (i < n) {
    char c = line[i];
    if (std::isspace((unsigned char)c)) {
      ++i;
      continue;
    }
    Token tok;
    tok.where = where;
    if (IsIdentStart(c)) {
      size_t start = i;
      while (i < n && IsIdentChar(line[i])) ++i;
      tok.kind = TokenKind::Identifier;
      tok.text = line.substr(start, i - start);
    } else if (std::isdigit((unsigned char)c)) {
      size_t start = i;
      // Cut to 32 bits after each digit, so the sum cannot overflow; 4294967296 becomes 0.
      uint64_t value = 0;
      if (c == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        if (i >= n || !std::isxdigit((unsigned char)line[i])) return fail("expected hexadecimal digits");
        while (i < n && std::isxdigit((unsigned char)line[i])) {
          char d = line[i++];
          value = (value * 16 + (std::isdigit((unsigned char)d) ? d - '0' : std::tolower(d) - 'a' + 10)) & 0xFFFFFFFFu;
        }
      } else if (c == '0') {
        while (i < n && line[i] >= '0' && line[i] <= '7') value = (value * 8 + (line[i++] - '0')) & 0xFFFFFFFFu;
      } else {
        while (i < n && std::isdigit((unsigned char)line[i])) value = (value * 10 + (line[i++] - '0')) & 0xFFFFFFFFu;
      }
      while (i < n && (line[i] == 'L' || line[i] == 'l' || line[i] == 'U' || line[i] == 'u')) ++i;
      // Catches what the digit loops left over, after any L or U suffix: 12ab is refused, and 08
      // too, because a leading 0 means octal and 8 is no octal digit.
      if (i < n && IsIdentChar(line[i])) return fail("expected a number, found '" + line.substr(start, i - start + 1) + "'");
      tok.kind = TokenKind::Number;
      tok.number = uint32_t(value);
      tok.text = line.substr(start, i - start);
    } else if (c == '"') {
      ++i;
      tok.kind = TokenKind::String;
      for (;;) {
        // A string has to end on its logical line; a continued one has been joined by now.
        if (i >= n) return fail("expected '\"' to end the string");
        char ch = line[i];
        if (ch == '"') {
          if (i + 1 < n && line[i + 1] == '"') {  // "" stands for one quote
            tok.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (ch == '\\' && i + 1 < n) {
          ++i;
          tok.text += Escape(line, i);
        } else {
          tok.text += ch;
          ++i;
        }
      }
    } else if (c == '\'') {
      ++i;
      if (i >= n) return fail("expected a character");
      // The comma steps over the backslash before Escape reads on, so '\n' gives 10 and 'A' gives
      // 65.
      char value = line[i] == '\\' && i + 1 < n ? (++i, Escape(line, i)) : line[i++];
      if (i >= n || line[i] != '\'') return fail("expected \"'\" to end the character");
      ++i;
      tok.kind = TokenKind::Number;
      // Through uint8_t, so that a byte such as 0xE9 gives 233 and not a huge number from its
      // sign.
      tok.number = uint8_t(value);
      tok.text = std::to_string(tok.number);
    } else {
      // Pairs are tried before single characters, or "<<" would become two "<" tokens.
      static const char* const kPairs[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
      tok.kind = TokenKind::Punct;
      for (const char* p : kPairs)
        if (i + 1 < n && line[i] == p[0] && line[i + 1] == p[1]) tok.text = p;
      if (tok.text.empty()) {
        if (!std::strchr(",|+-~()!{}&^*/%<>=#;:?.[]\\", c)) return fail(std::string("unexpected character '") + c + "'");
        tok.text = std::string(1, c);
      }
      // Moves on by one or two characters, as matched.
      i += tok.text.size();
    }
    tokens.push_back(std::move(tok));
  }
  return tokens;
}

bool Preprocessor::Fail(const Location& where, const std::string& message) {
  error_ = Error{where, message};
  return false;
}

// The first regular file wins: the including file's directory for a quoted name, then the include
// directories in their order. The path comes back canonical, so one file reached by two routes has
// one name.
std::optional<std::string> Preprocessor::Resolve(const std::string& name, const std::string& from_file,
                                                 bool quoted) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> candidates;
  if (fs::path(name).is_absolute()) candidates.push_back(name);
  else {
    if (quoted) candidates.push_back(fs::path(from_file).parent_path() / name);
    for (const auto& dir : include_dirs_) candidates.push_back(fs::path(dir) / name);
  }
  for (const auto& p : candidates)
    if (fs::is_regular_file(p, ec)) return fs::weakly_canonical(p, ec).string();
  return std::nullopt;
}

// Gives a macro's value as a number, or nothing if it is undefined or its body does not read as
// one expression. The caller reports the fault in its own words.
std::optional<uint32_t> Preprocessor::Value(const std::string& name, const Location& where) {
  Token tok;
  tok.kind = TokenKind::Identifier;
  tok.text = name;
  tok.where = where;
  std::vector<Token> expanded;
  std::set<std::string> expanding;
  if (!macros_.count(name) || !Expand({tok}, expanded, expanding, 0)) return std::nullopt;
  size_t pos = 0;
  Error ignored;
  auto value = Evaluate(expanded, pos, ignored);
  // The expression must use up the whole body: "1 2" is no value.
  if (!value || pos != expanded.size()) return std::nullopt;
  return value;
}

bool Preprocessor::Run(const std::string& path, std::vector<Token>& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Fail(Location{path, 0}, "cannot open the script");
  return ProcessFile(path, false, 0, out);
}

bool Preprocessor::ProcessFile(const std::string& path, bool directives_only, int depth, std::vector<Token>& out) {
  std::error_code ec;
  std::string canonical = std::filesystem::weakly_canonical(path, ec).string();
  if (once_.count(canonical)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(Location{path, 0}, "cannot open the file");
  std::stringstream content;
  content << in.rdbuf();
  files_read_.push_back(canonical);

  // Belongs to this one file, so an #if must be closed in the file that opens it.
  std::vector<Conditional> conditionals;
  for (const Line& line : SplitLines(StripComments(content.str()))) {
    Location where{path, line.number};
    std::string text = Trim(line.text);
    if (text.empty()) continue;
    if (text[0] == '#') {
      // Directives are passed on even in a skipped group, because nested #if and #endif have to be
      // counted there.
      if (!Directive(Trim(text.substr(1)), where, directives_only, depth, conditionals, out)) return false;
      continue;
    }
    bool active = conditionals.empty() || conditionals.back().active;
    if (!active || directives_only) continue;
    auto tokens = TokenizeLine(text, where, error_);
    if (!tokens) return false;
    std::set<std::string> expanding;
    if (!Expand(*tokens, out, expanding, 0)) return false;
  }
  if (!conditionals.empty()) return Fail(Location{path, int(SplitLines(content.str()).size())}, "expected #endif");
  return true;
}

// Appends to `out`, replacing each object-like macro by its expanded body. `expanding` holds the
// names being replaced on the way down to this call; a function-like macro's name passes through
// unchanged.
bool Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& expanding,
                          int depth) {
  if (depth > kMaxExpansionDepth) return Fail(in.empty() ? Location{} : in[0].where, "macros nested too deeply");
  for (const Token& tok : in) {
    auto it = tok.kind == TokenKind::Identifier ? macros_.find(tok.text) : macros_.end();
    if (it == macros_.end() || it->second.function_like || expanding.count(tok.text)) {
      out.push_back(tok);
      continue;
    }
    // The body is kept as text and tokenized at each use, so its tokens and faults carry the place
    // of use. An empty body leaves nothing.
    auto body = TokenizeLine(it->second.body, tok.where, error_);
    if (!body) return false;
    // Stops a macro from expanding itself: with A defined as "A + 1", A yields A + 1 and no more.
    // It is erased afterwards so that the next A on the line expands again.
    expanding.insert(tok.text);
    bool ok = Expand(*body, out, expanding, depth + 1);
    expanding.erase(tok.text);
    if (!ok) return false;
  }
  return true;
}

bool Preprocessor::EvaluateCondition(const std::string& text, const Location& where, bool& result) {
  auto tokens = TokenizeLine(text, where, error_);
  if (!tokens) return false;
  // defined X and defined(X) are answered before expansion.
  std::vector<Token> replaced;
  // Expanding first would turn "defined X" into "defined 1" for an X of 1, and the name would be
  // lost.
  for (size_t i = 0; i < tokens->size(); ++i) {
    const Token& tok = (*tokens)[i];
    if (tok.kind == TokenKind::Identifier && tok.text == "defined") {
      size_t j = i + 1;
      bool paren = j < tokens->size() && (*tokens)[j].text == "(";
      if (paren) ++j;
      if (j >= tokens->size() || (*tokens)[j].kind != TokenKind::Identifier) return Fail(where, "expected a macro name");
      Token value;
      value.kind = TokenKind::Number;
      value.number = macros_.count((*tokens)[j].text) ? 1 : 0;
      value.where = where;
      replaced.push_back(value);
      if (paren && (++j >= tokens->size() || (*tokens)[j].text != ")")) return Fail(where, "expected ')'");
      // Goes on from the last token used: in "defined(X) && 1" j ends at 3, the closing
      // parenthesis, and the loop's step leads to "&&".
      i = j;
    } else {
      replaced.push_back(tok);
    }
  }
  std::vector<Token> expanded;
  std::set<std::string> expanding;
  if (!Expand(replaced, expanded, expanding, 0)) return false;
  for (Token& tok : expanded)  // names left over count as 0, as in C
    if (tok.kind == TokenKind::Identifier) tok.kind = TokenKind::Number, tok.number = 0;
  size_t pos = 0;
  auto value = Evaluate(expanded, pos, error_);
  if (!value) return false;
  if (pos != expanded.size()) return Fail(where, "expected the end of the condition, found " + Describe(expanded, pos));
  result = *value != 0;
  return true;
}

// A header's condition written for the C++ compiler (__has_include, casts)
// that a script's expressions cannot read counts as false there.
bool Preprocessor::Condition(const std::string& text, const Location& where, bool directives_only, bool& result) {
  // When a header's condition is let pass as false, error_ may still hold its fault; it has a
  // meaning only when false is returned.
  if (EvaluateCondition(text, where, result)) return true;
  if (!directives_only) return false;
  result = false;
  return true;
}

bool Preprocessor::Directive(const std::string& text, const Location& where, bool directives_only, int depth,
                             std::vector<Conditional>& conditionals, std::vector<Token>& out) {
  size_t name_end = 0;
  while (name_end < text.size() && IsIdentChar(text[name_end])) ++name_end;
  std::string name = text.substr(0, name_end);
  std::string rest = Trim(text.substr(name_end));
  bool active = conditionals.empty() || conditionals.back().active;

  if (name == "ifdef" || name == "ifndef" || name == "if") {
    bool value = false;
    // A condition in a skipped group is not evaluated, so a fault in it does no harm.
    if (active) {
      if (name == "if") {
        if (!Condition(rest, where, directives_only, value)) return false;
      } else {
        std::string macro = Trim(rest);
        if (macro.empty() || !IsIdentStart(macro[0])) return Fail(where, "expected a macro name");
        value = macros_.count(macro) != 0;
        if (name == "ifndef") value = !value;
      }
    }
    // In a skipped group parent_active is false, which keeps a later #elif or #else of this group
    // off as well.
    conditionals.push_back(Conditional{active && value, value, active});
    return true;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (conditionals.empty()) return Fail(where, "expected #if before #" + name);
    Conditional& c = conditionals.back();
    if (name == "endif") {
      conditionals.pop_back();
    } else if (name == "else") {
      // For "#if 0", "#elif 1", "#else": the #elif becomes active and sets taken, so the #else
      // stays off.
      c.active = c.parent_active && !c.taken;
      c.taken = true;
    } else {
      bool value = false;
      // Once a branch was taken, later conditions are not even read.
      if (c.parent_active && !c.taken && !Condition(rest, where, directives_only, value)) return false;
      c.active = c.parent_active && !c.taken && value;
      c.taken = c.taken || value;
    }
    return true;
  }
  // From here on directives have effects, so a skipped group stops here; the conditionals above
  // had to come first.
  if (!active) return true;

  if (name == "define") {
    size_t i = 0;
    while (i < rest.size() && IsIdentChar(rest[i])) ++i;
    if (i == 0 || !IsIdentStart(rest[0])) return Fail(where, "expected a macro name");
    Macro macro;
    // The parenthesis must touch the name: "A(x)" is function-like, "A (1)" has the body "(1)". A
    // function-like macro is stored all the same, so that #ifdef finds it.
    macro.function_like = i < rest.size() && rest[i] == '(';
    macro.body = Trim(rest.substr(i));
    // A second definition replaces the first without a message.
    macros_[rest.substr(0, i)] = macro;
    return true;
  }
  if (name == "undef") {
    macros_.erase(Trim(rest));
    return true;
  }
  if (name == "include") {
    if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest[0] == '<' && rest.find('>') != std::string::npos)))
      return Fail(where, "expected a file name in quotes or <>");
    bool quoted = rest[0] == '"';
    // For "a.h" in quotes the closing quote is at 4, so 3 characters are taken from 1.
    std::string file = rest.substr(1, rest.find(quoted ? '"' : '>', 1) - 1);
    auto found = Resolve(file, where.file, quoted);
    if (!found) {
      // A header of the layer may include the host's own headers: they hold
      // nothing for a script and are passed over.
      if (directives_only && !quoted) return true;
      return Fail(where, "cannot find the include file " + file);
    }
    if (depth + 1 > kMaxIncludeDepth) return Fail(where, "include files nested too deeply");
    std::string ext = std::filesystem::path(*found).extension().string();
    // The extension, in either case, decides: these files are read as script text, others for
    // their directives alone.
    bool script = strcasecmp(ext.c_str(), ".rc") == 0 || strcasecmp(ext.c_str(), ".rc2") == 0 ||
                  strcasecmp(ext.c_str(), ".dlg") == 0;
    return ProcessFile(*found, !script, depth + 1, out);
  }
  if (name == "pragma") {
    std::error_code ec;
    if (Trim(rest) == "once") once_.insert(std::filesystem::weakly_canonical(where.file, ec).string());
    return true;
  }
  // Stops the run in a header too, but not in a skipped group, which has returned above.
  if (name == "error") return Fail(where, "#error " + rest);
  if (directives_only) return true;  // a header's other directives are the C compiler's business
  return Fail(where, "expected a preprocessor directive, found '#" + name + "'");
}

}  // namespace rc

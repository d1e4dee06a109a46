// The script's preprocessor: #include (scripts in full, C headers for their
// directives only, as the classic compiler reads them), object-like
// #define with expansion, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif,
// #pragma once. Its output is the script's tokens with their locations.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "script.h"

namespace rc {

// Splits one line of script text into tokens (numbers with C prefixes and
// suffixes, strings with their escapes and doubled quotes, identifiers,
// punctuation); nothing on error.
std::optional<std::vector<Token>> TokenizeLine(const std::string& line, const Location& where, Error& error);

class Preprocessor {
 public:
  explicit Preprocessor(std::vector<std::string> include_dirs) : include_dirs_(std::move(include_dirs)) {}

  // Reads the script and everything it includes; false with error() set on failure.
  bool Run(const std::string& path, std::vector<Token>& out);
  const Error& error() const { return error_; }
  // Every file read, for the build's dependency list.
  const std::vector<std::string>& files_read() const { return files_read_; }
  // The value of a macro the script's headers define (a style name), as an
  // expression; nothing when it is not defined or not a number.
  std::optional<uint32_t> Value(const std::string& name, const Location& where);
  // Resolves a file named by the script against its directory and the include path.
  std::optional<std::string> Resolve(const std::string& name, const std::string& from_file, bool quoted) const;

 private:
  struct Macro {
    std::string body;
    bool function_like = false;
  };
  struct Conditional {
    bool active;         // lines are taken
    bool taken;          // a branch of this #if was taken
    bool parent_active;  // the enclosing state
  };

  bool ProcessFile(const std::string& path, bool directives_only, int depth, std::vector<Token>& out);
  bool Directive(const std::string& text, const Location& where, bool directives_only, int depth,
                 std::vector<Conditional>& conditionals, std::vector<Token>& out);
  bool Expand(const std::vector<Token>& in, std::vector<Token>& out, std::set<std::string>& active, int depth);
  bool EvaluateCondition(const std::string& text, const Location& where, bool& result);
  bool Condition(const std::string& text, const Location& where, bool directives_only, bool& result);
  bool Fail(const Location& where, const std::string& message);

  std::vector<std::string> include_dirs_;
  std::map<std::string, Macro> macros_;
  std::set<std::string> once_;
  std::vector<std::string> files_read_;
  Error error_;
};

}  // namespace rc

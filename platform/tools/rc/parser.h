// The resource script's statements, read from the preprocessed tokens into
// compiled resources. One member function per statement, each in the file
// named for it (dialogs.cpp, menus.cpp, ...); the helpers are in parser.cpp.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "preprocessor.h"
#include "script.h"

namespace rc {

class Parser {
 public:
  Parser(std::vector<Token> tokens, Preprocessor& preprocessor)
      : t_(std::move(tokens)), pre_(preprocessor) {}

  // Reads every statement; false with error() set at the first fault.
  bool Run(std::vector<Resource>& out);
  const Error& error() const { return error_; }
  // Picture files the script names, for the build's dependency list.
  const std::vector<std::string>& files_read() const { return files_; }

 private:
  // Statements.
  bool StringTable();
  bool Dialog(Resource& res);
  bool DialogControl(Bytes& items, int& count);
  bool Menu(Resource& res);
  bool MenuItems(Bytes& out, int depth);
  bool Accelerators(Resource& res);
  bool Picture(Resource& res, uint16_t type);
  bool RcData(Resource& res);
  bool FinishStringTables(std::vector<Resource>& out);

  // Tokens.
  bool AtEnd() const { return pos_ >= t_.size(); }
  const Location& Here() const;
  bool IsKeyword(const char* word) const;
  bool Keyword(const char* word);
  bool IsPunct(const char* p) const;
  bool Punct(const char* p);
  bool IsBegin() const { return IsKeyword("BEGIN") || IsPunct("{"); }
  bool IsEnd() const { return IsKeyword("END") || IsPunct("}"); }
  bool Expect(const char* p);     // punctuation, else "expected 'p'"
  bool ExpectBegin();
  std::optional<uint32_t> Number();
  std::optional<uint32_t> Word();  // a number that fits 16 bits
  std::optional<uint32_t> Style(uint32_t base);
  std::optional<std::string> String(const char* what);
  std::optional<ResourceId> Id();
  uint16_t MemoryOptions(uint16_t flags);
  // A style the layer's headers define, e.g. "WS_CHILD".
  std::optional<uint32_t> Defined(const char* name);
  std::optional<uint32_t> DefinedAll(std::initializer_list<const char*> names);
  bool Fail(const std::string& message);
  bool Expected(const std::string& what);

  std::vector<Token> t_;
  size_t pos_ = 0;
  Preprocessor& pre_;
  Error error_;
  std::vector<std::string> files_;
  struct StringEntry {
    std::string text;
    Location where;
  };
  std::map<uint32_t, StringEntry> strings_;
};

}  // namespace rc

// The resource compiler's shared vocabulary: where a token came from, the
// tokens of a preprocessed script, resource ids and compiled resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct Location {
  std::string file;
  int line = 0;
};

enum class TokenKind { Identifier, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::Punct;
  std::string text;     // identifier, punctuation, or the string's bytes after escapes
  uint32_t number = 0;  // Number tokens
  Location where;
};

// A compile error as the build shows it: "file:line: message".
struct Error {
  Location where;
  std::string message;
  std::string Text() const { return where.file + ":" + std::to_string(where.line) + ": " + message; }
};

// A resource or type named by number (ordinal) or by an upper-case name.
struct ResourceId {
  uint16_t ordinal = 0;
  std::string name;  // empty: named by ordinal
  bool operator==(const ResourceId&) const = default;
};

// The standard resource types, numbered as Windows numbers them.
enum ResourceType : uint16_t {
  kTypeCursor = 1,
  kTypeBitmap = 2,
  kTypeIcon = 3,
  kTypeMenu = 4,
  kTypeDialog = 5,
  kTypeString = 6,
  kTypeAccelerator = 9,
  kTypeRcData = 10,
};

// Memory flags kept with each resource, as the 16-bit resource table has them.
constexpr uint16_t kMemMoveable = 0x0010;
constexpr uint16_t kMemPure = 0x0020;
constexpr uint16_t kMemPreload = 0x0040;
constexpr uint16_t kMemDiscardable = 0x1000;

struct Resource {
  ResourceId type;
  ResourceId name;
  uint16_t flags = kMemMoveable | kMemPure | kMemDiscardable;
  std::vector<uint8_t> bytes;
  Location where;
};

// Little-endian building of binary resource forms.
struct Bytes {
  std::vector<uint8_t> v;
  void Byte(uint8_t b) { v.push_back(b); }
  void Word(uint16_t w) {
    v.push_back(uint8_t(w));
    v.push_back(uint8_t(w >> 8));
  }
  void Dword(uint32_t d) {
    Word(uint16_t(d));
    Word(uint16_t(d >> 16));
  }
  void Text(const std::string& s) {  // NUL-terminated
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
  }
  void Append(const std::vector<uint8_t>& more) { v.insert(v.end(), more.begin(), more.end()); }
};

}  // namespace rc

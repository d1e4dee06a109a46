// STRINGTABLE: strings by 16-bit id, gathered from every STRINGTABLE of the
// script into blocks of sixteen (block id/16 + 1), each string a length
// byte and its characters, an absent string a length of 0.
#include "parser.h"

namespace rc {

bool Parser::StringTable() {
  MemoryOptions(0);
  if (!ExpectBegin()) return false;
  while (!IsEnd()) {
    if (AtEnd()) return Expected("END");
    Location where = Here();
    auto id = Word();
    if (!id) return false;
    Punct(",");
    auto text = String("a string");
    if (!text) return false;
    if (text->size() > 255) {
      error_ = Error{where, "expected a string of at most 255 characters"};
      return false;
    }
    auto [it, added] = strings_.emplace(*id, StringEntry{*text, where});
    if (!added) {
      error_ = Error{where, "a second string " + std::to_string(*id) + " (the first is at line " +
                                std::to_string(it->second.where.line) + ")"};
      return false;
    }
  }
  ++pos_;
  return true;
}

bool Parser::FinishStringTables(std::vector<Resource>& out) {
  auto it = strings_.begin();
  while (it != strings_.end()) {
    uint32_t block = it->first / 16;
    Resource res;
    res.type.ordinal = kTypeString;
    res.name.ordinal = uint16_t(block + 1);
    res.where = it->second.where;
    Bytes data;
    for (uint32_t id = block * 16; id < block * 16 + 16; ++id) {
      auto found = strings_.find(id);
      if (found == strings_.end()) {
        data.Byte(0);
        continue;
      }
      data.Byte(uint8_t(found->second.text.size()));
      data.v.insert(data.v.end(), found->second.text.begin(), found->second.text.end());
    }
    res.bytes = std::move(data.v);
    out.push_back(std::move(res));
    while (it != strings_.end() && it->first / 16 == block) ++it;
  }
  return true;
}

}  // namespace rc

// A table of objects named by 16-bit handles. Numbers cycle through the
// table, so a handle just freed is not handed out again soon.
#pragma once

#include <map>
#include <memory>

#include "win/types.h"

namespace win16::core {

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(WORD first = 1, WORD last = 0xFFFE) : first_(first), last_(last), next_(first) {}

  // Stores the object and returns its new handle, 0 when the table is full.
  WORD Add(std::shared_ptr<T> object) {
    const unsigned span = unsigned(last_) - first_ + 1;
    for (unsigned tries = 0; tries < span; ++tries) {
      WORD candidate = next_;
      next_ = next_ == last_ ? first_ : WORD(next_ + 1);
      if (!items_.count(candidate)) {
        items_[candidate] = std::move(object);
        return candidate;
      }
    }
    return 0;
  }
  std::shared_ptr<T> Get(WORD handle) const {
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : it->second;
  }
  bool Remove(WORD handle) { return items_.erase(handle) != 0; }
  // Forgets every object; numbers go on cycling from where they were, so
  // that a handle of the last session is not handed out again soon.
  void Clear() { items_.clear(); }
  const std::map<WORD, std::shared_ptr<T>>& items() const { return items_; }

 private:
  WORD first_, last_, next_;
  std::map<WORD, std::shared_ptr<T>> items_;
};

}  // namespace win16::core

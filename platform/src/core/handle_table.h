// A table of objects of one kind named by 16-bit handles. The numbers come
// from the session's one handle space (core/handles.h), so no two tables
// ever hand out the same number; within its range a table's numbers cycle,
// so a handle just freed is not handed out again soon. The caller keeps the
// table under a lock of its own.
#pragma once

#include <map>
#include <memory>

#include "core/handles.h"
#include "win/types.h"

namespace win16::core {

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(WORD first = 1, WORD last = 0xFFFE, HandleKind kind = HandleKind::Other)
      : first_(first), last_(last), next_(first), kind_(kind) {}
  HandleTable(HandleKind kind, WORD first, WORD last) : HandleTable(first, last, kind) {}
  ~HandleTable() { Clear(); }
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Stores the object and returns its new handle, 0 when no number is free.
  WORD Add(std::shared_ptr<T> object) {
    WORD handle = ClaimHandle(kind_, first_, last_, &next_);
    if (handle) items_[handle] = std::move(object);
    return handle;
  }
  std::shared_ptr<T> Get(WORD handle) const {
    auto it = items_.find(handle);
    return it == items_.end() ? nullptr : it->second;
  }
  bool Remove(WORD handle) {
    if (items_.erase(handle) == 0) return false;
    ReleaseHandle(handle);
    return true;
  }
  // Forgets every object; numbers go on cycling from where they were, so
  // that a handle of the last session is not handed out again soon.
  void Clear() {
    for (auto& [handle, object] : items_) ReleaseHandle(handle);
    items_.clear();
  }
  const std::map<WORD, std::shared_ptr<T>>& items() const { return items_; }
  HandleKind kind() const { return kind_; }

 private:
  WORD first_, last_, next_;
  HandleKind kind_;
  std::map<WORD, std::shared_ptr<T>> items_;
};

}  // namespace win16::core

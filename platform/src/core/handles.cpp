// The one handle space: a kind for each of the 65536 numbers, under a lock
// of its own that is taken last (never while calling out).
#include "core/handles.h"

#include <array>
#include <mutex>

namespace win16::core {
namespace {

struct HandleSpace {
  std::mutex lock;
  std::array<HandleKind, 0x10000> kinds{};
};

// Never destroyed: tables that outlive it at exit still give their numbers back.
HandleSpace& Space() {
  static HandleSpace* space = new HandleSpace;
  return *space;
}

}  // namespace

WORD ClaimHandle(HandleKind kind, WORD first, WORD last, WORD* next) {
  if (first == 0) first = 1;
  if (last < first) return 0;
  HandleSpace& s = Space();
  std::lock_guard<std::mutex> guard(s.lock);
  const unsigned span = unsigned(last) - first + 1;
  WORD candidate = (*next < first || *next > last) ? first : *next;
  for (unsigned tries = 0; tries < span; ++tries) {
    WORD taken = candidate;
    candidate = candidate == last ? first : WORD(candidate + 1);
    // 0xFFFF is HWND_BROADCAST and every kind's "invalid handle".
    if (taken == 0xFFFF || s.kinds[taken] != HandleKind::None) continue;
    s.kinds[taken] = kind;
    *next = candidate;
    return taken;
  }
  return 0;
}

void ReleaseHandle(WORD handle) {
  HandleSpace& s = Space();
  std::lock_guard<std::mutex> guard(s.lock);
  s.kinds[handle] = HandleKind::None;
}

HandleKind KindOfHandle(WORD handle) {
  HandleSpace& s = Space();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.kinds[handle];
}

}  // namespace win16::core

// The session lock: a fair hand-over lock, so that a task giving up its turn
// (in a message wait or Yield) lets every task already waiting run first.
#include <condition_variable>
#include <mutex>

#include "core/core.h"

namespace win16::core {
namespace {

struct Baton {
  std::mutex lock;
  std::condition_variable turn;
  unsigned long next_ticket = 0;
  unsigned long serving = 0;
};

Baton& TheBaton() {
  static Baton baton;
  return baton;
}

}  // namespace

void AcquireSessionLock() {
  Baton& b = TheBaton();
  std::unique_lock<std::mutex> guard(b.lock);
  unsigned long mine = b.next_ticket++;
  b.turn.wait(guard, [&] { return b.serving == mine; });
}

void ReleaseSessionLock() {
  Baton& b = TheBaton();
  {
    std::lock_guard<std::mutex> guard(b.lock);
    ++b.serving;
  }
  b.turn.notify_all();
}

std::recursive_mutex& TableLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace win16::core

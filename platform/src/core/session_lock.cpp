// The session lock: a fair hand-over lock, so that a task giving up its turn
// (in a message wait or Yield) lets every task already waiting run first. It
// knows the thread that holds it, for the checks of the test build.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/core.h"

namespace win16::core {
namespace {

struct Baton {
  std::mutex lock;
  std::condition_variable turn;
  unsigned long next_ticket = 0;
  unsigned long serving = 0;
  std::thread::id owner;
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
  b.owner = std::this_thread::get_id();
}

void ReleaseSessionLock() {
  Baton& b = TheBaton();
  {
    std::lock_guard<std::mutex> guard(b.lock);
    b.owner = std::thread::id();
    ++b.serving;
  }
  b.turn.notify_all();
}

bool HoldsSessionLock() {
  Baton& b = TheBaton();
  std::lock_guard<std::mutex> guard(b.lock);
  return b.owner == std::this_thread::get_id();
}

size_t SessionLockWaiters() {
  Baton& b = TheBaton();
  std::lock_guard<std::mutex> guard(b.lock);
  size_t queued = size_t(b.next_ticket - b.serving);
  return queued > 0 ? queued - 1 : 0;  // the one being served holds it
}

void SessionLockMissing(const char* entry) {
  fprintf(stderr, "win16: %s called by a thread that does not hold the session lock\n", entry);
  abort();
}

std::recursive_mutex& TableLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace win16::core

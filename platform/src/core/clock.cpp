// The session clock: session milliseconds run `speed` times faster than real
// ones, so that tests of long waits and timers stay fast.
#include <atomic>
#include <chrono>
#include <mutex>

#include "core/core.h"

namespace win16::core {
namespace {

using Steady = std::chrono::steady_clock;

// Session time is base_session_ms plus the real time since base_real times speed; lock guards all
// three.
struct ClockState {
  std::mutex lock;
  Steady::time_point base_real = Steady::now();
  double base_session_ms = 0;
  int speed = 1;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// The caller holds s.lock, which is not recursive.
double SessionMsLocked(ClockState& s) {
  double real_ms = std::chrono::duration<double, std::milli>(Steady::now() - s.base_real).count();
  return s.base_session_ms + real_ms * s.speed;
}

}  // namespace

DWORD ClockNow() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Going through uint64_t makes the count wrap round, where a direct conversion of too large a
  // double is undefined.
  return DWORD(uint64_t(SessionMsLocked(s)));
}

int ClockSpeed() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.speed;
}

void SetClockSpeed(int speed) {
  if (speed < 1) speed = 1;
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Time so far is settled at the old speed before the base and speed change, so the clock never
  // jumps.
  s.base_session_ms = SessionMsLocked(s);
  s.base_real = Steady::now();
  s.speed = speed;
}

long RealFromSession(long session_ms) {
  if (session_ms < 0) return -1;
  int speed = ClockSpeed();
  // At speed 100, 250 session milliseconds give (250 + 99) / 100 = 3, so a wait never ends early.
  return (session_ms + speed - 1) / speed;
}

}  // namespace win16::core

DWORD GetTickCount() { return win16::core::ClockNow(); }
DWORD GetCurrentTime() { return win16::core::ClockNow(); }

// WinHelp's calls, kept for the session (a later session starts with none).
#include "win/winhelp.h"

#include <mutex>

#include "core/core.h"

namespace win16 {
namespace {
// WinHelp opens no viewer: it appends its arguments to one mutex-guarded list, of which HelpCalls
// returns a copy.
struct Calls {
  std::mutex lock;
  std::vector<HelpCall> calls;
};
Calls& Recorded() {
  static Calls calls;
  return calls;
}
void Forget() {
  std::lock_guard<std::mutex> guard(Recorded().lock);
  Recorded().calls.clear();
}
// Static initialisation registers Forget for both hooks; the comma operator only supplies a value
// for the constant.
const bool kForget = (core::AddSessionHooks(&Forget, &Forget), true);
}  // namespace

std::vector<HelpCall> HelpCalls() {
  std::lock_guard<std::mutex> guard(Recorded().lock);
  return Recorded().calls;
}
}  // namespace win16

BOOL WinHelp(HWND hwnd, LPCSTR help_file, UINT command, DWORD data) {
  std::lock_guard<std::mutex> guard(win16::Recorded().lock);
  // A null help_file is recorded as empty text.
  win16::Recorded().calls.push_back({hwnd, help_file ? help_file : "", command, data});
  return TRUE;
}

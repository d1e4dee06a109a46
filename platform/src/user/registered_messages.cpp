// RegisterWindowMessage: message numbers from 0xC000 up, one a name for the
// whole session, forgotten with it.
#include <map>
#include <string>

#include "core/subsystems.h"
#include "kernel/ansi_case.h"
#include "windows.h"

namespace win16::user {
namespace {

struct Registered {
  std::map<std::string, UINT> numbers;  // by upper-cased name
  unsigned next = 0xC000;
};
Registered& Table() {
  static Registered table;
  return table;
}

void Forget() { Table() = Registered{}; }

const core::Subsystem kRegistered = [] {
  core::Subsystem part{"REGISTERED MESSAGES", core::kRankUser + 1};
  part.session_end = &Forget;
  return part;
}();
const bool kJoined = (core::JoinSession(&kRegistered), true);

}  // namespace
}  // namespace win16::user

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name || IS_INTRESOURCE(name)) return 0;
  auto& t = win16::user::Table();
  std::string key = name;
  for (char& c : key) c = char(win16::kernel::AnsiToUpperChar((unsigned char)c));
  auto it = t.numbers.find(key);
  if (it != t.numbers.end()) return it->second;
  if (t.next > 0xFFFF) return 0;
  UINT number = t.next++;
  t.numbers.emplace(key, number);
  return number;
}

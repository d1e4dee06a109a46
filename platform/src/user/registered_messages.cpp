// RegisterWindowMessage: message numbers from 0xC000 up, one a name. The
// numbers stay for the life of the process, so a number a module keeps
// stays right across the sessions a test process runs one after another.
#include <map>
#include <mutex>
#include <string>

#include "kernel/ansi_case.h"
#include "windows.h"

namespace win16::user {
namespace {

struct Registered {
  std::mutex lock;
  std::map<std::string, UINT> numbers;  // by upper-cased name
  unsigned next = 0xC000;
};
Registered& Table() {
  static Registered table;
  return table;
}

}  // namespace
}  // namespace win16::user

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name || IS_INTRESOURCE(name)) return 0;
  auto& t = win16::user::Table();
  std::string key = name;
  for (char& c : key) c = char(win16::kernel::AnsiToUpperChar((unsigned char)c));
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.numbers.find(key);
  if (it != t.numbers.end()) return it->second;
  if (t.next > 0xFFFF) return 0;
  UINT number = t.next++;
  t.numbers.emplace(key, number);
  return number;
}

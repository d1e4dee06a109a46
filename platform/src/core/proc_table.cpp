#include "core/proc_table.h"

#include <map>
#include <mutex>
#include <vector>

namespace win16::core {
namespace {

struct ProcTable {
  std::mutex lock;
  std::map<const void*, DWORD> numbers;
  std::vector<const void*> pointers{nullptr};
};

ProcTable& Table() {
  static ProcTable table;
  return table;
}

// Numbers start high, so that they never look like a small integer or an
// ordinal (high word zero).
constexpr DWORD kBase = 0x7F000000;

}  // namespace

DWORD LongFromPointer(const void* p) {
  if (!p) return 0;
  ProcTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.numbers.find(p);
  if (it != t.numbers.end()) return it->second;
  DWORD number = kBase + DWORD(t.pointers.size());
  t.pointers.push_back(p);
  t.numbers[p] = number;
  return number;
}

void* PointerFromLong(DWORD value) {
  ProcTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (value < kBase || value - kBase >= t.pointers.size()) return nullptr;
  return const_cast<void*>(t.pointers[value - kBase]);
}

}  // namespace win16::core

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

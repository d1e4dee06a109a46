// The table of 32-bit numbers for procedures and pointers. Numbers start
// high, so that they never look like a small integer or an ordinal (high
// word zero); a host pointer never lies below 4 GB here (the layer, the
// modules and the programs are position-independent), so a value that fits
// 32 bits is a number or nothing.
#include "core/proc_table.h"

#include <map>
#include <mutex>
#include <vector>

#include "win/kernel.h"

namespace win16::core {
namespace {

struct ProcTable {
  std::mutex lock;
  std::map<const void*, DWORD> numbers;
  std::vector<const void*> pointers{nullptr};
};

ProcTable& Table() {
  static ProcTable* table = new ProcTable;  // never destroyed: numbers stay valid to the end
  return *table;
}

constexpr DWORD kBase = 0x7F000000;

void* Lookup(ProcTable& t, uintptr_t value) {
  if (value < kBase || value - kBase >= t.pointers.size()) return nullptr;
  return const_cast<void*>(t.pointers[value - kBase]);
}

}  // namespace

DWORD LongFromPointer(const void* p) {
  if (!p) return 0;
  ProcTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  // A number passed back as a pointer is its own number.
  if (Lookup(t, uintptr_t(p))) return DWORD(uintptr_t(p));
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
  return Lookup(t, value);
}

void* ResolveProc(const void* p) {
  uintptr_t value = uintptr_t(p);
  if (value > 0xFFFFFFFFu) return const_cast<void*>(p);
  return PointerFromLong(DWORD(value));
}

}  // namespace win16::core

// The thunk of a procedure is the procedure itself: it can be called and
// handed to every call that takes a procedure. Its LONG form is its number
// (win16::ProcToLong, or SetWindowLong given the procedure).
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

LONG win16::ProcToLong(FARPROC proc) { return LONG(core::LongFromPointer(reinterpret_cast<const void*>(proc))); }

FARPROC win16::ProcFromLong(LONG value) {
  return reinterpret_cast<FARPROC>(core::PointerFromLong(DWORD(value)));
}

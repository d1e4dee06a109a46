// The virtual machine's memory and the allocator of its conventional part.
#include "dos/v86mem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "win/dos.h"

namespace win16::dos {
namespace {

// Paragraph numbers, not byte addresses: 0x1000 is linear 0x10000 and 0xA000 is linear 0xA0000,
// the first paragraph past the area that is handed out.
constexpr uint32_t kFirstBlockParagraph = 0x1000;
constexpr uint32_t kEndParagraph = 0xA000;  // 640 KB

// The lock guards the block map and the stack pointer. V86Ptr takes no lock, because bytes is
// never resized and its address therefore stays the same.
struct V86Memory {
  std::mutex lock;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kV86MemorySize);
  // The ascending order of the keys is what lets V86Alloc find gaps in one pass.
  std::map<uint32_t, uint32_t> blocks;  // first paragraph -> paragraphs
  uint16_t stack_pointer = kDosStackTop;
};

// The stack may go down to this offset, which leaves 0x800 bytes, or 1024 words, below
// kDosStackTop.
constexpr uint16_t kDosStackBottom = 0x0100;

V86Memory& Memory() {
  static V86Memory memory;
  return memory;
}

}  // namespace

// Comparing size with the space left avoids overflow in linear + size. Addresses from FFFF:0010 up
// give nullptr instead of wrapping to zero.
uint8_t* V86Ptr(uint32_t linear, uint32_t size) {
  if (linear > kV86MemorySize || size > kV86MemorySize - linear) return nullptr;
  if (linear == kV86MemorySize) return nullptr;
  return Memory().bytes.data() + linear;
}

uint32_t V86BytesLeft(uint32_t linear) { return linear < kV86MemorySize ? kV86MemorySize - linear : 0; }

// First fit. With blocks at 0x1000 (2 paragraphs) and 0x1005, a request for 40 bytes needs 3
// paragraphs and gets 0x1002, the gap that ends exactly at 0x1005.
uint16_t V86Alloc(uint32_t size) {
  if (size == 0 || size > 0xFFF0) return 0;
  uint32_t paragraphs = (size + 15) / 16;
  V86Memory& m = Memory();
  std::lock_guard<std::mutex> guard(m.lock);
  uint32_t candidate = kFirstBlockParagraph;
  for (auto& [start, length] : m.blocks) {
    if (start >= candidate + paragraphs) break;
    candidate = std::max(candidate, start + length);
  }
  if (candidate + paragraphs > kEndParagraph) return 0;
  m.blocks[candidate] = paragraphs;
  memset(m.bytes.data() + candidate * 16, 0, paragraphs * 16);
  return uint16_t(candidate);
}

bool V86Free(uint16_t segment) {
  V86Memory& m = Memory();
  std::lock_guard<std::mutex> guard(m.lock);
  return m.blocks.erase(segment) == 1;
}

uint16_t DosStackPointer() {
  V86Memory& m = Memory();
  std::lock_guard<std::mutex> guard(m.lock);
  return m.stack_pointer;
}

// Zero can only mean failure, since SP never goes below kDosStackBottom. One word pushed on an
// empty stack returns 0x08FE.
uint16_t PushDosStack(const uint16_t* words, int count) {
  V86Memory& m = Memory();
  std::lock_guard<std::mutex> guard(m.lock);
  if (count < 0 || m.stack_pointer - kDosStackBottom < count * 2) return 0;
  m.stack_pointer = uint16_t(m.stack_pointer - count * 2);
  uint8_t* top = m.bytes.data() + Linear(kDosStackSegment, m.stack_pointer);
  for (int i = 0; i < count; ++i) {
    top[2 * i] = uint8_t(words[i] & 0xFF);
    top[2 * i + 1] = uint8_t(words[i] >> 8);
  }
  return m.stack_pointer;
}

void PopDosStack(int count) {
  V86Memory& m = Memory();
  std::lock_guard<std::mutex> guard(m.lock);
  // The clamp keeps surplus pops from moving SP above the top.
  m.stack_pointer = uint16_t(std::min<int>(kDosStackTop, m.stack_pointer + count * 2));
}

// The bytes are cleared in place, so host pointers from V86Ptr still point into the memory, but
// their blocks are no longer allocated.
void ResetV86Memory() {
  V86Memory& m = Memory();
  std::lock_guard<std::mutex> guard(m.lock);
  m.stack_pointer = kDosStackTop;
  m.blocks.clear();
  std::fill(m.bytes.begin(), m.bytes.end(), 0);
}

}  // namespace win16::dos

using namespace win16::dos;

// A size of 0 or above 0xFFF0 fails in V86Alloc, and the caller is then left with a cleared
// buffer.
BOOL DosAllocBuffer(WORD size, DOSBUFFER* buffer) {
  if (!buffer) return FALSE;
  *buffer = DOSBUFFER{};
  uint16_t segment = V86Alloc(size);
  if (!segment) return FALSE;
  buffer->segment = segment;
  buffer->offset = 0;
  buffer->ptr = V86Ptr(Linear(segment, 0), size);
  buffer->size = size;
  return TRUE;
}

// Clearing the structure afterwards makes a second call with it do nothing.
void DosFreeBuffer(DOSBUFFER* buffer) {
  if (!buffer) return;
  if (buffer->segment) V86Free(buffer->segment);
  *buffer = DOSBUFFER{};
}

LPBYTE DosPtr(WORD segment, WORD offset, DWORD size) { return V86Ptr(Linear(segment, offset), size); }

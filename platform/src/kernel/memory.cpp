// Local and global memory: two handle tables of blocks with lock counts.
// Handle numbers cycle through each table, so a freed handle is not given
// out again soon. A block that is fixed or locked never moves unless the
// caller of a reallocation allows it with GMEM_MOVEABLE; a moveable,
// unlocked block moves freely. Fixed blocks keep no lock count.
#include <cstring>
#include <map>
#include <memory>
#include <algorithm>
#include <mutex>

#include "core/handle_table.h"
#include "win/kernel.h"

namespace {

// The Global and Local calls are thin wrappers over two static Heap objects that differ in size
// limit, discardable flag and handle kind. A handle leads to its Block through table_, while
// by_address_ leads from the start of a block's data back to the handle. One mutex per heap guards
// both maps and the blocks. Whenever a data pointer changes, Forget must drop the old address and
// the new one must be entered, or HandleOf would answer from stale entries.
constexpr size_t kMaxGlobalBlock = 16u * 1024 * 1024 - 64 * 1024;  // Windows 3.1's largest block
constexpr size_t kMaxLocalBlock = 0xFFF0;
// Capacities are multiples of this, so small growth can stay in place.
constexpr size_t kGranule = 32;
constexpr int kMaxLocks = 255;

constexpr UINT kMoveable = 0x0002;     // GMEM_MOVEABLE, LMEM_MOVEABLE
constexpr UINT kZeroInit = 0x0040;     // GMEM_ZEROINIT, LMEM_ZEROINIT
constexpr UINT kModify = 0x0080;       // GMEM_MODIFY, LMEM_MODIFY

struct Block {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  // Bytes really allocated, at least size while data exists; the slack lets ReAlloc grow a block
  // that may not move.
  size_t capacity = 0;
  bool moveable = false;
  bool discardable = false;
  bool shared = false;  // GMEM_DDESHARE
  // The handle is valid but has no data, after a moveable allocation of 0 bytes or a reallocation
  // to 0; a later ReAlloc gives it memory again.
  bool discarded = false;
  int locks = 0;
};

class Heap {
 public:
  Heap(size_t max_block, UINT discardable_flag, win16::core::HandleKind kind)
      : max_block_(max_block), discardable_flag_(discardable_flag), table_(kind, 0x0100, 0xFFFE) {}

  WORD Alloc(UINT flags, size_t bytes) {
    if (bytes > max_block_) return 0;
    auto block = std::make_shared<Block>();
    block->moveable = (flags & kMoveable) != 0;
    block->discardable = (flags & discardable_flag_) != 0;
    block->shared = (flags & GMEM_DDESHARE) != 0 && discardable_flag_ == GMEM_DISCARDABLE;
    std::lock_guard<std::mutex> guard(mutex_);
    // A moveable block of 0 bytes starts out discarded, so Lock gives null until it is
    // reallocated. A fixed one still gets a granule of memory and thus a real address.
    if (bytes == 0 && block->moveable) {
      block->discarded = true;
    } else {
      Store(*block, bytes);
    }
    WORD handle = table_.Add(block);
    if (handle != 0 && block->data) by_address_[Address(*block)] = handle;
    return handle;
  }

  WORD ReAlloc(WORD handle, size_t bytes, UINT flags) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto block = table_.Get(handle);
    if (!block) return 0;
    // With the modify flag only the attributes change and bytes is ignored, so this test has to
    // come before the size checks. A block can become moveable here but not fixed again.
    if (flags & kModify) {
      if (flags & kMoveable) block->moveable = true;
      block->discardable = (flags & discardable_flag_) != 0;
      return handle;
    }
    if (bytes > max_block_) return 0;
    if (bytes == 0) {
      // Discarding: the handle stays, the contents go.
      if (!block->moveable || block->locks > 0) return 0;
      // Forget reads the address from the block, so it must run before the data is released.
      Forget(*block);
      block->data.reset();
      block->size = block->capacity = 0;
      block->discarded = true;
      return handle;
    }
    // There are no contents to keep and no address to preserve, so the move rules below do not
    // apply.
    if (block->discarded || !block->data) {
      Store(*block, bytes);
      block->discarded = false;
      by_address_[Address(*block)] = handle;
      return handle;
    }
    // Example: a block of 40 bytes has capacity 64, so growing to 60 keeps its address, while 65
    // needs a new buffer of 96. Shrinking keeps the capacity too. Bytes regained after a shrink
    // hold their old contents unless the zero flag is given.
    if (bytes <= block->capacity) {
      if (bytes > block->size && (flags & kZeroInit)) std::memset(block->data.get() + block->size, 0, bytes - block->size);
      block->size = bytes;
      return handle;
    }
    // The flag in this call permits a move even for a fixed or locked block; pointers taken
    // earlier are then stale, while the handle and lock count stay.
    bool may_move = (block->moveable && block->locks == 0) || (flags & kMoveable);
    if (!may_move) return 0;
    Block moved;
    Store(moved, bytes);
    // Store has zeroed the new buffer, so everything past the copied bytes is already 0 and the
    // zero flag needs no handling here.
    std::memcpy(moved.data.get(), block->data.get(), block->size);
    Forget(*block);
    block->data = std::move(moved.data);
    block->size = moved.size;
    block->capacity = moved.capacity;
    by_address_[Address(*block)] = handle;
    return handle;
  }

  // 0 when freed, the handle when it is not valid or still locked.
  WORD Free(WORD handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto block = table_.Get(handle);
    if (!block || block->locks > 0) return handle;
    Forget(*block);
    table_.Remove(handle);
    return 0;
  }

  void* Lock(WORD handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto block = table_.Get(handle);
    if (!block || block->discarded || !block->data) return nullptr;
    // The count stops at 255, the most that the low byte returned by Flags can hold. A fixed block
    // returns its address without being counted, so Free is never refused for it on that ground.
    if (block->moveable && block->locks < kMaxLocks) ++block->locks;
    return block->data.get();
  }

  // TRUE while the block stays locked.
  BOOL Unlock(WORD handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto block = table_.Get(handle);
    if (!block) return FALSE;
    if (block->locks > 0) --block->locks;
    // FALSE covers an invalid handle, a fixed block and the release of the last lock alike.
    return block->locks > 0;
  }

  size_t Size(WORD handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto block = table_.Get(handle);
    // This is the size last asked for, not the rounded capacity; a discarded block and an invalid
    // handle both give 0.
    return block ? block->size : 0;
  }

  UINT Flags(WORD handle, UINT discardable, UINT discarded, UINT invalid) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto block = table_.Get(handle);
    if (!block) return invalid;
    UINT flags = static_cast<UINT>(block->locks & 0xFF);
    if (block->discardable) flags |= discardable;
    if (block->discarded) flags |= discarded;
    if (block->shared) flags |= GMEM_DDESHARE;
    return flags;
  }

  WORD HandleOf(const void* p) {
    if (!p) return 0;
    std::lock_guard<std::mutex> guard(mutex_);
    uintptr_t address = reinterpret_cast<uintptr_t>(p);
    // upper_bound finds the first block starting beyond the address, so the one before it is the
    // only candidate to contain it. Pointers into the middle of a block work as well: with a block
    // at 0x1000 of capacity 64, 0x1020 matches and 0x1040 does not.
    auto it = by_address_.upper_bound(address);
    if (it == by_address_.begin()) return 0;
    --it;
    auto block = table_.Get(it->second);
    if (!block || !block->data) return 0;
    if (address - it->first >= std::max<size_t>(block->capacity, 1)) return 0;
    return it->second;
  }

 private:
  static uintptr_t Address(const Block& block) { return reinterpret_cast<uintptr_t>(block.data.get()); }

  // Gives the block a fresh zero-filled buffer and frees any old one. Callers hold the mutex and
  // update by_address_ themselves. Rounding up turns 33 bytes into 64, and 0 bytes still take one
  // granule so that the block has an address of its own.
  void Store(Block& block, size_t bytes) {
    size_t capacity = (bytes + kGranule - 1) / kGranule * kGranule;
    if (capacity == 0) capacity = kGranule;
    block.data.reset(new char[capacity]());
    block.size = bytes;
    block.capacity = capacity;
  }

  void Forget(const Block& block) {
    if (block.data) by_address_.erase(Address(block));
  }

  const size_t max_block_;
  const UINT discardable_flag_;
  std::mutex mutex_;
  win16::core::HandleTable<Block> table_;
  std::map<uintptr_t, WORD> by_address_;
};

Heap& GlobalHeap() {
  static Heap heap(kMaxGlobalBlock, GMEM_DISCARDABLE, win16::core::HandleKind::Global);
  return heap;
}

Heap& LocalHeap() {
  static Heap heap(kMaxLocalBlock, LMEM_DISCARDABLE, win16::core::HandleKind::Local);
  return heap;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes) { return GlobalHeap().Alloc(uFlags, dwBytes); }
HGLOBAL GlobalReAlloc(HGLOBAL hMem, DWORD dwBytes, UINT uFlags) { return GlobalHeap().ReAlloc(hMem, dwBytes, uFlags); }
HGLOBAL GlobalFree(HGLOBAL hMem) { return GlobalHeap().Free(hMem); }
void* GlobalLock(HGLOBAL hMem) { return GlobalHeap().Lock(hMem); }
BOOL GlobalUnlock(HGLOBAL hMem) { return GlobalHeap().Unlock(hMem); }
DWORD GlobalSize(HGLOBAL hMem) { return static_cast<DWORD>(GlobalHeap().Size(hMem)); }
UINT GlobalFlags(HGLOBAL hMem) {
  return GlobalHeap().Flags(hMem, GMEM_DISCARDABLE, GMEM_DISCARDED, GMEM_INVALID_HANDLE);
}
HGLOBAL GlobalHandle(const void* p) { return GlobalHeap().HandleOf(p); }

HLOCAL LocalAlloc(UINT uFlags, UINT uBytes) { return LocalHeap().Alloc(uFlags, uBytes); }
HLOCAL LocalReAlloc(HLOCAL hMem, UINT uBytes, UINT uFlags) { return LocalHeap().ReAlloc(hMem, uBytes, uFlags); }
HLOCAL LocalFree(HLOCAL hMem) { return LocalHeap().Free(hMem); }
void* LocalLock(HLOCAL hMem) { return LocalHeap().Lock(hMem); }
BOOL LocalUnlock(HLOCAL hMem) { return LocalHeap().Unlock(hMem); }
UINT LocalSize(HLOCAL hMem) { return static_cast<UINT>(LocalHeap().Size(hMem)); }
UINT LocalFlags(HLOCAL hMem) {
  return LocalHeap().Flags(hMem, LMEM_DISCARDABLE, LMEM_DISCARDED, LMEM_INVALID_HANDLE);
}
HLOCAL LocalHandle(const void* p) { return LocalHeap().HandleOf(p); }

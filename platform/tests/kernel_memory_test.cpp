// Local and global memory: lock counts, reallocation, discarding, handles
// from pointers and the cycling of handle numbers.
#include <cstring>
#include <set>

#include "gtest/gtest.h"
#include "windows.h"

namespace {

// Takes global and local blocks through whole lifetimes and checks what each call returns along
// the way. The order of calls matters, since the flags and lock count left by one step decide what
// the next one gives. Freeing and reallocating report in opposite senses: a free gives 0 on
// success and the handle on failure, a reallocation the handle on success and 0 on failure.
TEST(KernelMemory, GlobalLockCountsAndReallocKeepsData) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 100u);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  char* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0) << i;  // GMEM_ZEROINIT
  std::memcpy(p, "block contents", 15);
  EXPECT_EQ(GlobalLock(h), p);
  // The two locks so far add up to 2, so two unlocks are needed before the block counts as free to
  // move.
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  // A pointer into the middle of the block finds the same handle as its start.
  EXPECT_EQ(GlobalHandle(p + 50), h);

  // Locked, it may not move unless the caller allows it.
  EXPECT_EQ(GlobalReAlloc(h, 100000, 0), 0);
  EXPECT_EQ(GlobalSize(h), 100u);
  EXPECT_NE(GlobalFree(h), 0) << "a locked block is not freed";

  // The first unlock takes the count from 2 to 1 and returns true, still locked; the second
  // reaches 0 and returns false, which here means unlocked and not failed.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);

  // The handle survives the move but the address need not, so p is stale from here and the block
  // is locked again for q.
  ASSERT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 100000u);
  char* q = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(q, nullptr);
  EXPECT_STREQ(q, "block contents");
  EXPECT_EQ(q[99999], 0);
  EXPECT_EQ(GlobalHandle(q), h);
  GlobalUnlock(h);

  // Shrinking keeps the front.
  ASSERT_EQ(GlobalReAlloc(h, 6, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalSize(h), 6u);
  q = static_cast<char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(q, "block ", 6), 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalFree(h), h);
}

TEST(KernelMemory, ModifyDiscardAndShareFlags) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
  ASSERT_NE(h, 0);
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DDESHARE);
  EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDABLE);
  // The size argument of 0 is ignored under GMEM_MODIFY. The block has to become discardable here
  // for the GlobalDiscard below to succeed.
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE), h);
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDABLE);
  EXPECT_EQ(GlobalSize(h), 10u) << "GMEM_MODIFY leaves the size";

  EXPECT_EQ(GlobalDiscard(h), h);
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(h), nullptr);
  // A discarded block keeps its handle without its memory; reallocating under that handle gives it
  // memory again and clears the flag.
  EXPECT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDED);
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);

  // A fixed block has no lock count and cannot be discarded.
  HGLOBAL f = GlobalAlloc(GPTR, 8);
  void* p = GlobalLock(f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GlobalFlags(f) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalDiscard(f), 0);
  EXPECT_EQ(GlobalFree(f), 0);

  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 64u * 1024 * 1024), 0) << "beyond Windows' largest block";
}

TEST(KernelMemory, LocalBlocksBehaveAlike) {
  HLOCAL h = LocalAlloc(LHND, 32);
  ASSERT_NE(h, 0);
  char* p = static_cast<char*>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  std::strcpy(p, "local");
  EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(LocalHandle(p), h);
  EXPECT_EQ(LocalReAlloc(h, 4000, 0), 0) << "locked";
  // One lock was taken, so this single unlock reaches 0 and returns false.
  EXPECT_FALSE(LocalUnlock(h));
  ASSERT_EQ(LocalReAlloc(h, 4000, LMEM_MOVEABLE), h);
  EXPECT_EQ(LocalSize(h), 4000u);
  EXPECT_STREQ(static_cast<char*>(LocalLock(h)), "local");
  LocalUnlock(h);
  EXPECT_EQ(LocalFree(h), 0);
  EXPECT_EQ(LocalFlags(h), LMEM_INVALID_HANDLE);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 0xFFFF), 0) << "beyond a local heap";
}

TEST(KernelMemory, FreedHandleNumbersAreNotReusedSoon) {
  // Holds each global handle handed out; insert reports false in second when a number comes back
  // within the 200 rounds.
  std::set<HGLOBAL> seen;
  for (int i = 0; i < 200; ++i) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(seen.insert(h).second) << "handle " << h << " came back after " << i << " blocks";
    EXPECT_EQ(GlobalFree(h), 0);
    HLOCAL l = LocalAlloc(LMEM_MOVEABLE, 16);
    ASSERT_NE(l, 0);
    EXPECT_EQ(LocalFree(l), 0);
  }
}

}  // namespace

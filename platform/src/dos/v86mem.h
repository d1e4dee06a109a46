// The virtual machine's one megabyte of memory, shared by DOS, the devices
// and the programs that pass buffers to DOS, and the allocator of its
// conventional part. Below 1000h:0 lie the interrupt vectors, the BIOS data
// and DOS's own data and stack; blocks are handed out from there to 9FFFh:0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16::dos {

constexpr uint32_t kV86MemorySize = 0x100000;
// DOS's stack for the interrupts it issues itself (INT 2Fh AX=111Eh).
constexpr uint16_t kDosStackSegment = 0x0070;
constexpr uint16_t kDosStackTop = 0x0900;

inline uint32_t Linear(uint16_t segment, uint16_t offset) { return uint32_t(segment) * 16 + offset; }

// Host address of [linear, linear + size), or nullptr when it leaves the memory.
uint8_t* V86Ptr(uint32_t linear, uint32_t size);
// Bytes from linear to the end of the memory (0 outside).
uint32_t V86BytesLeft(uint32_t linear);

// Paragraph-aligned blocks of conventional memory; the result is the
// block's segment (offset 0) or 0 when nothing is free.
uint16_t V86Alloc(uint32_t size);
// Frees the block that starts at segment; false when there is none.
bool V86Free(uint16_t segment);

// DOS's own stack, for the interrupts DOS issues and the entry points it
// calls: PushDosStack writes the words (words[0] at the new top) and returns
// the new SP, or 0 when the stack is full; PopDosStack gives them back.
uint16_t DosStackPointer();
uint16_t PushDosStack(const uint16_t* words, int count);
void PopDosStack(int count);

// Clears the memory, frees every block and empties DOS's stack (session end).
void ResetV86Memory();

}  // namespace win16::dos

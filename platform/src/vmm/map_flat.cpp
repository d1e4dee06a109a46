// Client addresses: segment:offset pairs of the virtual machine's memory.
#include <algorithm>
#include <cstring>

#include "dos/v86mem.h"
#include "win/vmm.h"

using namespace win16::dos;

// Reaches the virtual machine's memory by turning segment:offset into a linear address and asking
// V86Ptr for a host pointer to the range, either handed out as is or used to copy a NUL-terminated
// string.
LPBYTE Map_Flat(WORD segment, WORD offset, DWORD size) { return V86Ptr(Linear(segment, offset), size); }

int Copy_Client_String(WORD segment, WORD offset, char* buffer, int size) {
  if (!buffer || size <= 0) return -1;
  uint32_t linear = Linear(segment, offset);
  uint32_t available = V86BytesLeft(linear);
  const uint8_t* src = V86Ptr(linear, std::min<uint32_t>(available, uint32_t(size)));
  int length = 0;
  if (src) {
    int limit = int(std::min<uint32_t>(available, uint32_t(size)));
    while (length < limit && src[length]) ++length;
    // A NUL was found inside both limits, so the string is copied whole. With size 4, "ABC"
    // returns 3, while "ABCD" stores "ABC" and returns -1.
    if (length < limit && length < size) {
      memcpy(buffer, src, size_t(length) + 1);
      return length;
    }
  }
  // No NUL within the buffer or the memory: hand back what fits, cut.
  int copied = src ? std::min(length, size - 1) : 0;
  if (copied > 0) memcpy(buffer, src, size_t(copied));
  buffer[copied] = 0;
  return -1;
}

BOOL Store_Client_String(WORD segment, WORD offset, const char* text) {
  if (!text) return FALSE;
  size_t length = strlen(text);
  // Tested before the cast below, which would cut a huge length to 32 bits.
  if (length >= kV86MemorySize) return FALSE;
  uint8_t* dest = V86Ptr(Linear(segment, offset), uint32_t(length + 1));
  if (!dest) return FALSE;
  memcpy(dest, text, length + 1);
  return TRUE;
}

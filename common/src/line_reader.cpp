// The line reader: one byte at a time, so the handle's position is always
// just past the bytes handed out.
#include "common/line_reader.h"

#include "win/dosrt.h"

namespace {

bool ReadByte(int handle, char* byte) { return _read(handle, byte, 1) == 1; }

}  // namespace

LPSTR ReadLine(LPSTR buffer, int size, int handle) {
  if (!buffer || size < 2) return nullptr;
  int count = 0;
  char byte;
  while (count + 1 < size && ReadByte(handle, &byte)) {
    if (byte == '\r') {
      char next;
      if (!ReadByte(handle, &next)) {
        buffer[count++] = byte;
        break;
      }
      if (next == '\n') {
        buffer[count++] = '\n';
        break;
      }
      // A CR inside a line is text; the byte after it is read again.
      _lseek(handle, -1, SEEK_CUR);
      buffer[count++] = byte;
      continue;
    }
    buffer[count++] = byte;
    if (byte == '\n') break;
  }
  buffer[count] = '\0';
  return count > 0 ? buffer : nullptr;
}

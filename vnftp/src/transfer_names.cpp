/*
 * Fits file names to the other side of a transfer and decodes the password of an older session
 * file. TranslateExtension walks the translation list, lets SplitEntry cut each candidate entry at
 * its arrow and takes the first match. Results go into buffers of the caller, cut to their size
 * and ended with a zero byte.
 */
#include "transfer_names.h"

#include <cstring>
#include <string>
#include <string_view>

#include "program_state.h"
#include "session_doc.h"

int MaxRemoteNameLength(int host_type) {
  switch (host_type) {
    case kHostUnix: return 256;
    case kHostDos:
    case kHostNt: return 12;
    case kHostVms: return 78;
    case kHostVm: return 21;
    default: return 31;
  }
}

namespace {

// The two names of an entry around the arrow found at arrow_pos: the left
// name ends before the blank that precedes the arrow's token; the right
// name starts after the first blank that follows the arrow's start.
bool SplitEntry(std::string_view entry, size_t arrow_pos, std::string_view* left, std::string_view* right) {
  // In "txt ===> doc" the arrow is at 4, the blanks at 3 and 8, so the names are "txt" and "doc".
  // An entry with nothing left of the first blank or right of the second is refused.
  size_t blank_before = entry.rfind(' ', arrow_pos);
  if (blank_before == std::string_view::npos || blank_before == 0) return false;
  size_t blank_after = entry.find(' ', arrow_pos);
  if (blank_after == std::string_view::npos || blank_after + 1 >= entry.size()) return false;
  *left = entry.substr(0, blank_before);
  *right = entry.substr(blank_after + 1);
  return true;
}

// Goes through Windows rather than the C library, so accented letters of the ANSI set are lowered
// too.
char LowerAnsi(char c) {
  char one[1] = {c};
  AnsiLowerBuff(one, 1);
  return one[0];
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAnsi(a[i]) != LowerAnsi(b[i])) return false;
  return true;
}

}  // namespace

// With "txt ===> doc" an upload of "readme.txt" gives "readme.doc"; with "txt <=== doc" a download
// of "readme.doc" gives "readme.txt". For "a.b.c" the extension is "b.c", as the first dot counts.
BOOL TranslateExtension(LPCSTR name, LPSTR out, int size, int direction, const CStringList& translations) {
  // The plain copy comes first, so a name without an extension or a matching entry is already in
  // place at the returns below.
  if (!CopyBounded(out, size, name)) return FALSE;
  const char* dot = std::strchr(name, '.');
  if (!dot || dot[1] == 0) return TRUE;
  std::string_view extension(dot + 1);
  std::string_view base(name, size_t(dot + 1 - name));
  for (POSITION pos = translations.GetHeadPosition(); pos;) {
    std::string_view entry(static_cast<LPCSTR>(translations.GetNext(pos)));
    size_t arrow = entry.find(direction == 1 ? "===>" : "<===");
    if (arrow == std::string_view::npos) continue;
    std::string_view left, right;
    if (!SplitEntry(entry, arrow, &left, &right)) continue;
    std::string_view replacement;
    if (direction == 1) {
      if (!SameNoCase(left, extension)) continue;
      replacement = right;
    } else {
      if (right != extension) continue;
      replacement = left;
    }
    std::string result(base);
    result += replacement;
    return CopyBounded(out, size, result.c_str());
  }
  return TRUE;
}

namespace {
// The older form's table; its writer used the same twenty bytes.
constexpr unsigned char kScrambleTable[20] = {0x1B, 0x07, 0x2C, 0x11, 0x3A, 0x05, 0x19, 0x26, 0x0E, 0x33,
                                              0x15, 0x0A, 0x2F, 0x03, 0x1D, 0x38, 0x09, 0x24, 0x12, 0x06};
}  // namespace

// The index wraps from 19 to 0, a start of 25 begins at 5 and a negative one at 0. One byte is
// kept for the ending zero, so a size of 9 takes at most 8 characters.
void UnscramblePassword(LPCSTR source, LPSTR destination, int size, int start, int length) {
  if (size <= 0) return;
  int index = start < 0 ? 0 : start % 20;
  int n = 0;
  for (int i = 0; i < length && n < size - 1; ++i) {
    destination[n++] = char(static_cast<unsigned char>(source[i]) ^ kScrambleTable[index]);
    index = index == 19 ? 0 : index + 1;
  }
  destination[n] = 0;
}

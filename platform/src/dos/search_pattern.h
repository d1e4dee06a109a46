// The wildcards of DOS's directory search (find.cpp): a name and a pattern
// are compared as the eleven characters of an 8.3 name, base and extension
// padded with blanks, where '*' fills the rest of its part with '?' and '?'
// matches any character, the padding included.
#pragma once

#include <array>
#include <string_view>

namespace win16::dos {

using Chars11 = std::array<char, 11>;

// A pattern ("*.*", "DATA?.TX*") as eleven characters, letters in upper case.
Chars11 AsPattern(std::string_view pattern);
bool Matches(const Chars11& pattern, const Chars11& name);

}  // namespace win16::dos

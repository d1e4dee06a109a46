// What the command handlers share: the login test, the argument, bounded
// copies into notice buffers, the C run time's error texts.
#pragma once

#include <cstddef>

#include "command_table.h"
#include "engine_state.h"

namespace ftpd {

// True when the slot is logged in; otherwise answers 530 and returns false.
bool RequireLogin(int slot);
// The argument of a command that takes a path or a name: the rest of the line.
const char* PathArgument(const FtpdArgs& args);
bool HasPathArgument(const FtpdArgs& args);
// The second word, or an empty text.
const char* WordArgument(const FtpdArgs& args);
// Copies text into a zeroed notice buffer of size bytes; false (and a 501
// reply) when it does not fit.
bool CopyIntoNotice(int slot, const char* text, char* buffer, size_t size);
// The C run time's text for errno.
const char* ErrorText(int error);

}  // namespace ftpd

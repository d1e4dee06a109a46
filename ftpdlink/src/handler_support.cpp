// Helpers of the command handlers.
#include "handler_support.h"

#include <cerrno>
#include <cstring>

#include "reply.h"

namespace ftpd {

// Gives the command handlers their shared first steps: a login gate, access to the parsed
// argument, a bounded copy and error wording. The gate and the copy send their own refusal through
// Reply, so a caller that gets false returns without a second reply.
bool RequireLogin(int slot) {
  if (Slot(slot).logged_in) return true;
  Reply(slot, 530, "Please login with USER and PASS.");
  return false;
}

const char* PathArgument(const FtpdArgs& args) { return args.has_rest ? args.rest : ""; }
bool HasPathArgument(const FtpdArgs& args) { return args.has_rest != 0; }
const char* WordArgument(const FtpdArgs& args) { return args.word_count > 1 ? args.words[1] : ""; }

bool CopyIntoNotice(int slot, const char* text, char* buffer, size_t size) {
  std::memset(buffer, 0, size);
  size_t length = std::strlen(text);
  // A text of exactly size bytes is refused too, because the last byte must stay zero: a size of 8
  // takes at most 7 characters.
  if (length >= size) {
    Reply(slot, 501, "%s: name too long.", text);
    return false;
  }
  std::memcpy(buffer, text, length);
  return true;
}

const char* ErrorText(int error) {
  switch (error) {
    case ENOENT: return "No such file or directory";
    case EACCES: return "Permission denied";
    case EMFILE: return "Too many open files";
    case EBADF: return "Bad file number";
    case EEXIST: return "File exists";
    case EINVAL: return "Invalid argument";
    case ENOSPC: return "No space left on device";
    case EXDEV: return "Cross-device link";
    default: return "Error";
  }
}

}  // namespace ftpd

/*
 * Turns a string number into a message box: ShowMessage loads the string, has its conversions
 * filled in from the arguments and shows the result. Strings come from the module set for the
 * calling thread, or from the program's own resources while none is set. A missing string leads to
 * an empty text, not an error.
 */
#include "messages.h"

#include <cstdio>
#include <cstring>

#include "afx/afxwin.h"

namespace {
thread_local HINSTANCE message_library = 0;
constexpr size_t kMessageSize = 204;  // with its terminator
}  // namespace

void SetMessageLibrary(HINSTANCE library) { message_library = library; }
HINSTANCE MessageLibrary() { return message_library ? message_library : AfxGetResourceHandle(); }

void LoadMessageText(UINT id, char* buffer, int size) {
  if (size <= 0) return;
  buffer[0] = '\0';
  if (LoadString(MessageLibrary(), id, buffer, size) <= 0) buffer[0] = '\0';
}

std::string FormatMessageText(const char* format, std::initializer_list<MessageArg> args) {
  std::string out;
  auto next = args.begin();
  int used = 0;
  for (const char* p = format; *p && out.size() < kMessageSize - 1; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    const char* start = p;
    // Flags and width are skipped, not applied: "%05ld" with 42 gives "42".
    const char* q = p + 1;
    while (*q && std::strchr("-+ #0123456789.", *q)) ++q;
    if (*q == 'l') ++q;
    char conversion = *q;
    // strchr also finds the terminator, so a format ending inside a conversion is tested as 'x'
    // and copied as written.
    if (!std::strchr("sdiu", conversion ? conversion : 'x') || next == args.end() || used == 3) {
      out.append(start, size_t(q - start) + (conversion ? 1 : 0));
      if (!conversion) break;
      p = q;
      continue;
    }
    const MessageArg& arg = *next++;
    ++used;
    if (conversion == 's') {
      const char* const* text = std::get_if<const char*>(&arg);
      out += (text && *text) ? *text : "";
    } else {
      const long* number = std::get_if<long>(&arg);
      out += std::to_string(number ? *number : 0L);
    }
    p = q;
  }
  // A %s argument may overshoot the limit that the loop tests.
  if (out.size() > kMessageSize - 1) out.resize(kMessageSize - 1);
  return out;
}

void ShowMessage(UINT id, std::initializer_list<MessageArg> args) {
  char format[200];
  LoadMessageText(id, format, sizeof format);
  std::string text = FormatMessageText(format, args);
  MessageBox(0, text.c_str(), nullptr, MB_OK);
}

// The hosts-file reader. Lines come from ReadLine into the reader's line
// buffer; the entry's names point into that buffer.
#include "common/hosts_file.h"

#include <cstring>

#include "common/char_search.h"
#include "common/line_reader.h"
#include "win/dosrt.h"

// Room for a 254-character profile directory, '\', the name and a NUL.
const HostsFileSettings kFtpClientHosts = {"hosts", 261, 200, 17, 0, true, true, true};
const HostsFileSettings kPrintClientHosts = {"hosts", 261, 256, 17, 0, false, false, true};
const HostsFileSettings kNetDriverHosts = {"HOSTS", 64, 512, 0, 4, true, false, false};

namespace {

constexpr const char* kSeparators = " \t\r";

bool IsSeparator(char c) { return c != '\0' && strchr(kSeparators, c) != nullptr; }

char* SkipSeparators(char* p) {
  while (IsSeparator(*p)) ++p;
  return p;
}

char* SkipField(char* p) {
  while (*p && !IsSeparator(*p)) ++p;
  return p;
}

// Ends the field at p and gives the start of the next one.
char* EndField(char* p) {
  if (!*p) return p;
  *p = '\0';
  return SkipSeparators(p + 1);
}

// Reads and drops what is left of a line that did not fit the buffer, so
// that its tail is never taken for a line of its own. The line buffer
// holds the piece that is kept.
void SkipRestOfLine(int handle) {
  std::array<char, 128> scratch;
  for (;;) {
    char* piece = ReadLine(scratch.data(), int(scratch.size()), handle);
    if (!piece) return;
    size_t length = strlen(piece);
    if (length > 0 && piece[length - 1] == '\n') return;
  }
}

// Fills the entry from one line: address, official name, aliases. False
// for a comment, a blank line or a line without a name.
bool ParseEntry(HostsFileReader& r, char* text) {
  if (text[0] == '#') return false;
  if (char* cut = FindFirstOf(text, "#\n")) *cut = '\0';
  char* p = SkipSeparators(text);
  p = SkipField(p);  // the address, never interpreted
  p = SkipSeparators(p);
  if (!*p) return false;
  char* name = p;
  p = EndField(SkipField(p));
  int count = 0;
  while (*p && count < r.settings.max_aliases) {
    r.aliases[size_t(count++)] = p;
    p = EndField(SkipField(p));
  }
  r.aliases[size_t(count)] = nullptr;
  r.entry.h_name = name;
  r.entry.h_aliases = r.aliases.data();
  r.entry.h_addrtype = AF_INET;
  r.entry.h_length = r.settings.address_length;
  r.address.fill(0);
  r.address_list = {r.settings.address_list ? r.address.data() : nullptr, nullptr};
  r.entry.h_addr_list = r.address_list.data();
  return true;
}

bool Open(HostsFileReader& r) {
  std::string path = HostsFilePath(r.settings, r.directory);
  if (path.empty()) return false;
  r.handle = _open(path.c_str(), _O_RDONLY | _O_TEXT);
  r.at_end = false;
  return r.handle >= 0;
}

}  // namespace

HostsFileReader::HostsFileReader(const HostsFileSettings& s, std::string dir)
    : settings(s),
      directory(std::move(dir)),
      line(size_t(s.line_size > 1 ? s.line_size : 2)),
      aliases(size_t(s.max_aliases > 0 ? s.max_aliases : 0) + 1, nullptr) {
  if (settings.max_aliases < 0) settings.max_aliases = 0;
}

HostsFileReader::~HostsFileReader() { CloseHostsFile(*this); }

std::string HostsFilePath(const HostsFileSettings& settings, const std::string& directory) {
  std::string path;
  if (directory.empty()) {
    if (!settings.empty_directory_is_current) return "";
  } else {
    path = directory;
    if (path.back() != '\\') path += '\\';
  }
  path += settings.file_name;
  if (path.size() + 1 > size_t(settings.path_size)) return "";
  return path;
}

hostent* GetHostsEntry(HostsFileReader& r) {
  if (r.handle < 0 && !Open(r)) return nullptr;
  if (r.at_end) return nullptr;
  for (;;) {
    char* text = ReadLine(r.line.data(), int(r.line.size()), r.handle);
    if (!text) {
      if (r.settings.reopen_after_end) CloseHostsFile(r);
      else r.at_end = true;
      return nullptr;
    }
    size_t length = strlen(text);
    if (text[length - 1] != '\n' && length + 1 == r.line.size()) SkipRestOfLine(r.handle);
    if (ParseEntry(r, text)) return &r.entry;
  }
}

std::string HostsEntryAddress(const HostsFileReader& r) {
  if (r.handle < 0 || !r.entry.h_name) return "";
  // The entry's line is still in the buffer: its first field is the address.
  const char* p = r.line.data();
  while (IsSeparator(*p)) ++p;
  const char* end = p;
  while (*end && !IsSeparator(*end) && end < r.entry.h_name) ++end;
  return std::string(p, size_t(end - p));
}

int CloseHostsFile(HostsFileReader& r) {
  r.at_end = false;
  if (r.handle < 0) return 0;
  int result = _close(r.handle);
  r.handle = -1;
  return result == 0 ? 0 : -1;
}

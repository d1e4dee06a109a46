// Profile files as lines; see profile_file.h.
#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "kernel/ansi_case.h"

namespace win16::profile {
namespace {

using kernel::AnsiEqualNoCase;

// Text is held as a vector of lines, and each operation parses those lines again when called, so
// no index has to be kept in step with edits. SectionOf and EntryOf classify a single line,
// FindSection turns a section name into a range of line indexes, and the queries and edits work
// inside that range. The views these helpers return point into the document's strings and hold
// only until that line changes. A change reaches the disk only when the caller passes the document
// to WriteAtomically.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// "[name]" gives name; a missing ']' takes the rest of the line.
bool SectionOf(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.empty() || line[0] != '[') return false;
  line.remove_prefix(1);
  // Text after the bracket is ignored, so "[ fonts ] x" names the section "fonts".
  size_t close = line.find(']');
  *name = Trim(close == std::string_view::npos ? line : line.substr(0, close));
  return true;
}

// "key = value": the key and the value trimmed, one pair of surrounding
// quotes (single or double) removed from the value.
bool EntryOf(std::string_view line, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(line);
  // Only a leading ';' makes a comment; one after the '=' is part of the value.
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  if (key->empty()) return false;
  std::string_view v = Trim(t.substr(eq + 1));
  // Quotes come off after trimming, so blanks inside them survive. The size test keeps a lone
  // quote from matching itself as both ends of a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  *value = v;
  return true;
}

// The line range [begin, end) of the body of the first matching section
// after `from`; begin is the header's index.
struct Range {
  size_t header, end;
};
// The range ends at the next header of whatever name, or at the end of the document. For "[a]",
// "x=1", "", "[b]", section "a" gives header 0 and end 3, so trailing blanks and comments belong
// to the section above them.
std::optional<Range> FindSection(const Document& doc, std::string_view section, size_t from = 0) {
  std::string_view name;
  for (size_t i = from; i < doc.lines.size(); ++i) {
    if (SectionOf(doc.lines[i], &name) && AnsiEqualNoCase(name, Trim(section))) {
      size_t j = i + 1;
      while (j < doc.lines.size() && !SectionOf(doc.lines[j], &name)) ++j;
      return Range{i, j};
    }
  }
  return std::nullopt;
}

// Sets apart the temporary names of calls within one process; the process id in the name sets
// apart processes.
std::atomic<unsigned> g_temp_counter{0};

}  // namespace

bool Read(const std::string& host_path, Document* doc) {
  *doc = Document{};
  FILE* f = std::fopen(host_path.c_str(), "rb");
  if (!f) return errno == ENOENT || errno == ENOTDIR;
  std::string data;
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  // A DOS editor may end the text with Ctrl-Z.
  if (size_t z = data.find('\x1A'); z != std::string::npos) data.resize(z);
  size_t crlf = data.find("\r\n"), lf = data.find('\n');
  // A file with a single CRLF anywhere is written back with CRLF throughout; LF is kept only when
  // the text has line feeds and no CRLF.
  doc->eol = (lf == std::string::npos || crlf != std::string::npos) ? "\r\n" : "\n";
  size_t start = 0;
  // A final line end does not make an extra empty line: "a\n" and "a" both give one line.
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    std::string line = data.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    doc->lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

bool WriteAtomically(const std::string& host_path, const Document& doc) {
  size_t slash = host_path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash);
  std::string base = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  struct stat st;
  // Rename needs no write permission on the target itself, so without this test a read-only file
  // would be replaced. A target that does not exist passes.
  if (stat(host_path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) return false;
  // The temporary file sits in the target's directory because rename cannot cross file systems.
  std::string temp = dir + "/." + base + ".tmp" + std::to_string(getpid()) + "." + std::to_string(g_temp_counter++);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string data;
  for (const std::string& line : doc.lines) {
    data += line;
    data += doc.eol;
  }
  bool ok = true;
  // A write may take only part of the data, so the loop goes on from what was accepted and retries
  // after a signal.
  for (size_t done = 0; ok && done < data.size();) {
    ssize_t w = write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false;
    else done += static_cast<size_t>(w);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), host_path.c_str()) != 0) ok = false;
  // Reached by a failed write, sync, close or rename; the target still has its old contents then.
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::optional<std::string> GetValue(const Document& doc, std::string_view section, std::string_view key) {
  auto range = FindSection(doc, section);
  if (!range) return std::nullopt;
  std::string_view k, v;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    // The value is copied out because v points into the document's line.
    if (EntryOf(doc.lines[i], &k, &v) && AnsiEqualNoCase(k, Trim(key))) return std::string(v);
  }
  return std::nullopt;
}

std::vector<std::string> SectionNames(const Document& doc) {
  std::vector<std::string> names;
  std::string_view name;
  for (const std::string& line : doc.lines) {
    if (!SectionOf(line, &name)) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || AnsiEqualNoCase(n, name);
    if (!seen) names.emplace_back(name);
  }
  return names;
}

// A section without entries gives an empty list, which differs from the missing section's nullopt.
std::optional<std::vector<std::string>> KeyNames(const Document& doc, std::string_view section) {
  auto range = FindSection(doc, section);
  if (!range) return std::nullopt;
  std::vector<std::string> keys;
  std::string_view k, v;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (!EntryOf(doc.lines[i], &k, &v)) continue;
    bool seen = false;
    for (const std::string& n : keys) seen = seen || AnsiEqualNoCase(n, k);
    if (!seen) keys.emplace_back(k);
  }
  return keys;
}

// Each key is looked up again through GetValue, which returns its first match, so a repeated key
// shows its first value. A missing section and an empty one both give an empty list.
std::vector<std::pair<std::string, std::string>> Entries(const Document& doc, std::string_view section) {
  std::vector<std::pair<std::string, std::string>> entries;
  auto keys = KeyNames(doc, section);
  if (!keys) return entries;
  for (const std::string& k : *keys) entries.emplace_back(k, GetValue(doc, section, k).value_or(""));
  return entries;
}

void SetValue(Document& doc, std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(Trim(key)) + "=" + std::string(value);
  auto range = FindSection(doc, section);
  if (!range) {
    // One blank line separates the new section from the text before it, unless the document is
    // empty or already ends in a blank line.
    if (!doc.lines.empty() && !Trim(doc.lines.back()).empty()) doc.lines.emplace_back();
    doc.lines.push_back("[" + std::string(Trim(section)) + "]");
    doc.lines.push_back(line);
    return;
  }
  std::string_view k, v;
  // Starting at the header makes a section without entries receive its first key directly below
  // the header.
  size_t last_entry = range->header;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (!EntryOf(doc.lines[i], &k, &v)) continue;
    if (AnsiEqualNoCase(k, Trim(key))) {
      // The line keeps the spelling of its key.
      doc.lines[i] = std::string(k) + "=" + std::string(value);
      return;
    }
    last_entry = i;
  }
  // Inserting after the last entry, not at range->end, keeps the new key above blank lines or
  // comments that trail the section.
  doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(last_entry + 1), line);
}

bool DeleteKey(Document& doc, std::string_view section, std::string_view key) {
  auto range = FindSection(doc, section);
  if (!range) return false;
  std::string_view k, v;
  bool removed = false;
  // Walks from the bottom up so that an erase does not shift the lines still to be visited. Every
  // duplicate of the key goes, but only within the first matching section.
  for (size_t i = range->end; i-- > range->header + 1;) {
    if (EntryOf(doc.lines[i], &k, &v) && AnsiEqualNoCase(k, Trim(key))) {
      doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

bool DeleteSection(Document& doc, std::string_view section) {
  bool removed = false;
  // Each erase invalidates the range, so the search starts afresh until no section of that name is
  // left.
  while (auto range = FindSection(doc, section)) {
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    doc.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    removed = true;
  }
  return removed;
}

}  // namespace win16::profile

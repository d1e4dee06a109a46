// Reading and writing vnftpd.ini. The file is read and written in binary
// mode with the CR LF ends done here, so that a scrambled password holding
// a Ctrl-Z does not end the file as a text-mode read would.
#include "vnftpd_ini.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "ini_lines.h"
#include "password_scramble.h"
#include "win/dosrt.h"

namespace {

constexpr std::string_view kMinimizeHeader = "[Minimize]";
constexpr std::string_view kUserHeader = "[User]";
constexpr const char* kLineEnd = "\r\n";

bool StartsWith(const std::string& line, std::string_view header) { return line.compare(0, header.size(), header) == 0; }

// The C library's decimal conversion: blanks, a sign, digits; nothing when
// the line has no digits there.
std::optional<int> NumberOf(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  size_t first_digit = i;
  long value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    if (value < 100000000) value = value * 10 + (line[i] - '0');
  }
  if (i == first_digit) return std::nullopt;
  return int(negative ? -value : value);
}

int DecimalOf(const std::string& line) { return NumberOf(line).value_or(0); }

// A right that is not one of the three values (a damaged or hand-edited
// line) grants nothing rather than everything.
int AccessOf(const std::string& line) {
  std::optional<int> value = NumberOf(line);
  return value && (*value == ACCESS_ANY || *value == ACCESS_HOME) ? *value : ACCESS_NONE;
}

// The eight lines after "[User]"; nothing when the file ends before them.
std::optional<CUserRecord> ReadRecord(IniLineReader& lines) {
  std::string field[8];
  for (std::string& f : field) {
    std::optional<std::string> line = lines.Next();
    if (!line) return std::nullopt;
    f = std::move(*line);
  }
  CUserRecord user;
  user.name = field[0];
  user.password = field[1];
  UnscramblePassword(user.password);
  user.home_directory = field[2];
  user.single_login = DecimalOf(field[3]);
  user.keep_window = DecimalOf(field[4]);
  user.read_access = AccessOf(field[5]);
  user.write_access = AccessOf(field[6]);
  return user;
}

bool BreaksLine(const std::string& text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos; }

bool WriteAll(int handle, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    unsigned chunk = unsigned(std::min<size_t>(bytes.size() - done, 32768));
    int n = _write(handle, bytes.data() + done, chunk);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::string FileText(int minimize, const std::vector<CUserRecord>& users) {
  std::string text;
  auto line = [&text](const std::string& s) { text += s + kLineEnd; };
  line(std::string(kMinimizeHeader));
  line(minimize ? "1" : "0");
  line("");
  for (const CUserRecord& user : users) {
    std::string scrambled = user.password;
    ScramblePassword(scrambled);
    line(std::string(kUserHeader));
    line(user.name);
    line(scrambled);
    line(user.home_directory);
    line(std::to_string(user.single_login));
    line(std::to_string(user.keep_window));
    line(std::to_string(user.read_access));
    line(std::to_string(user.write_access));
    line("");
  }
  return text;
}

// The names of the new file and of the old one while they change places:
// the file's name with the extensions $NW and $OL, in its directory.
std::string Sibling(const std::string& path, const char* extension) {
  size_t base = path.find_last_of("\\/:");
  base = base == std::string::npos ? 0 : base + 1;
  size_t dot = path.find('.', base);
  return path.substr(0, dot == std::string::npos ? path.size() : dot) + "." + extension;
}

bool Exists(const std::string& path) { return _access(path.c_str(), 0) == 0; }

}  // namespace

bool ReadVnftpdIni(const std::string& path, VnftpdIni* ini) {
  *ini = VnftpdIni{};
  int handle = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (handle < 0) return false;
  IniLineReader lines(handle);
  bool minimize_seen = false;
  while (std::optional<std::string> line = lines.Next()) {
    if (StartsWith(*line, kUserHeader)) {
      std::optional<CUserRecord> user = ReadRecord(lines);
      if (!user) break;
      ini->users.push_back(std::move(*user));
    } else if (!minimize_seen && StartsWith(*line, kMinimizeHeader)) {
      minimize_seen = true;
      if (std::optional<std::string> flag = lines.Next()) ini->minimize = DecimalOf(*flag);
    }
  }
  _close(handle);
  return true;
}

int ReadMinimizeFlag(const std::string& path) {
  VnftpdIni ini;
  ReadVnftpdIni(path, &ini);
  return ini.minimize;
}

IniSaveResult CheckUserStorable(const CUserRecord& user) {
  if (CheckPasswordStorable(user.password) != PASSWORD_STORABLE) return INI_UNSTORABLE;
  for (const std::string* text : {&user.name, &user.home_directory}) {
    if (text->size() > kIniLineLimit || BreaksLine(*text)) return INI_UNSTORABLE;
  }
  return INI_SAVED;
}

namespace {

// Puts bytes in the file's place: first into a new file beside it, which
// then takes the old one's place, so a failure at any step leaves the old
// file as it was.
IniSaveResult ReplaceFile(const std::string& path, const std::string& bytes) {
  const std::string fresh = Sibling(path, "$NW");
  const std::string old = Sibling(path, "$OL");
  _unlink(fresh.c_str());
  int handle = _open(fresh.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY);
  if (handle < 0) return INI_WRITE_FAILED;
  bool written = WriteAll(handle, bytes);
  if (_close(handle) != 0) written = false;
  if (!written) {
    _unlink(fresh.c_str());
    return INI_WRITE_FAILED;
  }
  // DOS renames only onto a free name: the old file steps aside first and
  // comes back when the new one cannot take its place.
  bool had_old = Exists(path);
  if (had_old) {
    _unlink(old.c_str());
    if (_rename(path.c_str(), old.c_str()) != 0) {
      _unlink(fresh.c_str());
      return INI_WRITE_FAILED;
    }
  }
  if (_rename(fresh.c_str(), path.c_str()) != 0) {
    if (had_old) _rename(old.c_str(), path.c_str());
    _unlink(fresh.c_str());
    return INI_WRITE_FAILED;
  }
  if (had_old) _unlink(old.c_str());
  return INI_SAVED;
}

std::optional<std::string> ReadAll(const std::string& path) {
  int handle = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (handle < 0) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  int n;
  while ((n = _read(handle, chunk, sizeof chunk)) > 0) bytes.append(chunk, size_t(n));
  _close(handle);
  if (n < 0) return std::nullopt;
  return bytes;
}

}  // namespace

IniSaveResult WriteVnftpdIni(const std::string& path, int minimize, const std::vector<CUserRecord>& users) {
  for (const CUserRecord& user : users) {
    if (CheckUserStorable(user) != INI_SAVED) return INI_UNSTORABLE;
  }
  return ReplaceFile(path, FileText(minimize, users));
}

IniSaveResult WriteMinimizeFlag(const std::string& path, int minimize) {
  std::optional<std::string> bytes = ReadAll(path);
  if (!bytes) return INI_WRITE_FAILED;
  const char* flag = minimize ? "1" : "0";
  size_t line = 0;
  while (line < bytes->size()) {
    size_t end = bytes->find('\n', line);
    size_t next = end == std::string::npos ? bytes->size() : end + 1;
    if (bytes->compare(line, kMinimizeHeader.size(), kMinimizeHeader) == 0) {
      if (next >= bytes->size()) {
        if (end == std::string::npos) bytes->append(kLineEnd);
        bytes->append(flag);
        bytes->append(kLineEnd);
      } else {
        size_t flag_end = bytes->find('\n', next);
        if (flag_end == std::string::npos) flag_end = bytes->size();
        if (flag_end > next && (*bytes)[flag_end - 1] == '\r') --flag_end;
        std::string changed = bytes->substr(0, next);
        changed.append(flag);
        changed.append(*bytes, flag_end, std::string::npos);
        *bytes = std::move(changed);
      }
      return ReplaceFile(path, *bytes);
    }
    line = next;
  }
  std::string text(kMinimizeHeader);
  text.append(kLineEnd);
  text.append(flag);
  text.append(kLineEnd);
  text.append(kLineEnd);
  text.append(*bytes);
  return ReplaceFile(path, text);
}

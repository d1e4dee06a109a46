/*
 * Turns the path text of a client into a local DOS path and decides whether the account may use
 * it. CheckClientPath leads: it refuses unusable homes, has MapClientPath do the pure string work,
 * and for ACCESS_HOME lets DOS resolve both the home and the path before they are compared. The
 * caller's buffer is both input and output, and is written only after the last test.
 */
#include "client_paths.h"

#include <cstring>

#include "win/dos.h"
#include "win/kernel.h"

namespace {

bool IsSlash(char c) { return c == '\\'; }

// One character as DOS compares names: letters in upper case.
char Folded(char c) {
  char one[1] = {c};
  AnsiUpperBuff(one, 1);
  return one[0];
}

bool SameNames(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> MapClientPath(std::string_view client, std::string_view current_directory,
                                         size_t size) {
  std::string result;
  if (client.empty()) {
    result = current_directory;
  } else {
    std::string text(client);
    for (char& c : text) {
      if (c == '/') c = '\\';
    }
    std::string_view rest = text;
    // The session's own drive is dropped, so with "C:\FTP" current, "C:sub" gives "C:\FTP\sub".
    // Another drive starts at its root: "D:x" gives "D:\x".
    if (rest.size() >= 2 && current_directory.size() >= 2 && rest.substr(0, 2) == current_directory.substr(0, 2))
      rest.remove_prefix(2);
    bool done = false;
    if (rest.size() >= 2 && rest[1] == ':') {
      result = rest.substr(0, 2);
      rest.remove_prefix(2);
    } else {
      result = current_directory.substr(0, 2);
      if (rest.empty()) {
        result += '\\';
        done = true;
      } else if (!IsSlash(rest[0])) {
        result += current_directory.substr(std::min<size_t>(2, current_directory.size()));
      }
    }
    if (!done) {
      if (!rest.empty() && IsSlash(rest[0])) rest.remove_prefix(1);
      while (!rest.empty()) {
        size_t end = rest.find('\\');
        std::string_view component = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
          size_t slash = result.rfind('\\');
          // Going up never eats the drive: "C:\FTP" becomes "C:", and a further ".." leaves "C:"
          // as it is.
          result.resize(slash == std::string::npos || slash < 2 ? std::min<size_t>(2, result.size()) : slash);
          continue;
        }
        if (result.empty() || result.back() != '\\') result += '\\';
        result += component;
      }
    }
    // To DOS a bare "C:" means the current directory of that drive, so the root is spelled out.
    if (!result.empty() && result.back() == ':') result += '\\';
  }
  // The added one is for the terminating zero.
  if (result.size() + 1 > size) return std::nullopt;
  return result;
}

std::optional<std::string> TrueDosPath(const std::string& dos_path) {
  constexpr WORD kBuffer = 260;
  if (dos_path.size() >= kBuffer) return std::nullopt;
  DOSBUFFER in{}, out{};
  if (!DosAllocBuffer(kBuffer, &in)) return std::nullopt;
  if (!DosAllocBuffer(kBuffer, &out)) {
    DosFreeBuffer(&in);
    return std::nullopt;
  }
  std::memcpy(in.ptr, dos_path.c_str(), dos_path.size() + 1);
  DOSREGS regs{};
  // DOS function 60h reads the name at DS:SI and writes its full form at ES:DI; a set carry flag
  // means failure. Both buffers come from DosAllocBuffer because DOS needs segment and offset
  // addresses.
  regs.SetAH(0x60);
  regs.DS = in.segment;
  regs.SI = in.offset;
  regs.ES = out.segment;
  regs.DI = out.offset;
  DOS3Call(&regs);
  std::optional<std::string> result;
  if (!regs.Carry()) result = std::string(reinterpret_cast<const char*>(out.ptr), strnlen(reinterpret_cast<const char*>(out.ptr), kBuffer - 1));
  DosFreeBuffer(&in);
  DosFreeBuffer(&out);
  return result;
}

bool IsInsideHome(std::string_view path, std::string_view home) {
  if (home.empty() || path.size() < home.size() || !SameNames(path.substr(0, home.size()), home)) return false;
  // The prefix must end at a component boundary: the paths are equal, the home ends in a backslash
  // itself (as "C:\" does), or a backslash follows it in the path.
  return path.size() == home.size() || IsSlash(home.back()) || IsSlash(path[home.size()]);
}

bool IsUsableHome(std::string_view home) {
  // "C:\" is the shortest home that passes; "C:", "\FTP" and "C:FTP" fail.
  if (home.size() < 3 || home[1] != ':' || !IsSlash(home[2])) return false;
  char letter = Folded(home[0]);
  return letter >= 'A' && letter <= 'Z';
}

namespace {

// The true name of a mapped path whose last part may be a pattern
// ("*.TXT" of a listing): the directory resolved, the pattern kept.
std::optional<std::string> TrueNameOrPattern(const std::string& mapped) {
  size_t slash = mapped.rfind('\\');
  if (slash == std::string::npos || mapped.find_first_of("*?", slash) == std::string::npos) return TrueDosPath(mapped);
  // The root keeps its backslash: "C:\*.TXT" gives "C:\", while "C:\FTP\*.TXT" gives "C:\FTP".
  std::string directory = mapped.substr(0, slash == 2 ? 3 : slash);
  std::optional<std::string> true_directory = TrueDosPath(directory);
  if (!true_directory) return std::nullopt;
  if (true_directory->back() != '\\') *true_directory += '\\';
  return *true_directory + mapped.substr(slash + 1);
}

}  // namespace

bool CheckClientPath(int access, const CUserRecord& account, char* buffer, size_t size) {
  if (access != ACCESS_ANY && access != ACCESS_HOME) return false;
  // Without a home there is no drive to start from, and never the whole disk.
  if (!IsUsableHome(account.home_directory) || !IsUsableHome(account.current_directory)) return false;
  std::optional<std::string> mapped = MapClientPath(buffer, account.current_directory, size);
  if (!mapped) return false;
  if (access == ACCESS_HOME) {
    std::optional<std::string> home = TrueDosPath(account.home_directory);
    std::optional<std::string> path = TrueNameOrPattern(*mapped);
    // The size is tested again because the resolved name can be longer than the mapped one that
    // MapClientPath measured.
    if (!home || !path || !IsInsideHome(*path, *home) || path->size() + 1 > size) return false;
    // The engine works on exactly the path that was checked.
    mapped = std::move(path);
  }
  std::memcpy(buffer, mapped->c_str(), mapped->size() + 1);
  return true;
}

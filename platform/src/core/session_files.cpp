// The session's files: the root, C:\WINDOWS and its default profile files,
// and the module directory.
#include "core/session_files.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace win16::core {
namespace {

// Written whole under a temporary name and then linked into place, so that
// a second session starting on the same root at once never reads half a
// file and a file already there is never replaced.
void WriteIfMissing(const std::filesystem::path& path, const char* text) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return;
  std::string temp = path.string() + ".new" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      unlink(temp.c_str());
      return;
    }
  }
  if (link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: a plain rename, still whole.
    if (!std::filesystem::exists(path, ec)) std::filesystem::rename(temp, path, ec);
  }
  unlink(temp.c_str());
}

const char kWinIni[] =
    "[windows]\r\n"
    "NetWarn=1\r\n"
    "device=\r\n"
    "\r\n"
    "[devices]\r\n"
    "\r\n"
    "[PrinterPorts]\r\n"
    "\r\n"
    "[ports]\r\n"
    "LPT1:=\r\n"
    "LPT2:=\r\n"
    "LPT3:=\r\n"
    "FILE:=\r\n";

const char kSystemIni[] =
    "[boot]\r\n"
    "network.drv=\r\n"
    "\r\n"
    "[386Enh]\r\n";

const char kWin16Ini[] =
    "; Settings of the layer that stands in for Windows.\r\n"
    "[clock]\r\n"
    "speed=1\r\n"
    "\r\n"
    "[winsock]\r\n"
    "\r\n"
    "[drives]\r\n";

const char kVantrelIni[] =
    "[PELMOR]\r\n"
    "DEFPATH=C:\\VANTREL\r\n"
    "HOSTSPATH=C:\\VANTREL\r\n";

}  // namespace

std::string DefaultRoot() {
  if (const char* env = getenv("WIN16_ROOT"); env && *env) return env;
  if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/win16";
  const char* home = getenv("HOME");
  return std::string(home ? home : "/tmp") + "/.local/share/win16";
}

std::string FindModuleDir() {
  if (const char* env = getenv("WIN16_MODULES"); env && *env) return env;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindModuleDir), &info) && info.dli_fname)
    return std::filesystem::path(info.dli_fname).parent_path().string();
  return ".";
}

bool PrepareRoot(const std::string& root_dir) {
  std::error_code ec;
  std::filesystem::path root(root_dir);
  std::filesystem::create_directories(root / "WINDOWS" / "SYSTEM", ec);
  std::filesystem::create_directories(root / "VANTREL", ec);
  if (!std::filesystem::is_directory(root / "WINDOWS", ec)) return false;
  WriteIfMissing(root / "WINDOWS" / "WIN.INI", kWinIni);
  WriteIfMissing(root / "WINDOWS" / "SYSTEM.INI", kSystemIni);
  WriteIfMissing(root / "WINDOWS" / "WIN16.INI", kWin16Ini);
  WriteIfMissing(root / "WINDOWS" / "VANTREL.INI", kVantrelIni);
  return true;
}

}  // namespace win16::core

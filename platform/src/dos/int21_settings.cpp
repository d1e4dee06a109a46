// What WIN16.INI [dos] sets for the simulated DOS: the version it reports
// ("Version=6.22"), the boot drive ("BootDrive=C") and the machine name of
// the network ("MachineName=", none by default).
#include <cctype>
#include <charconv>
#include <cstring>

#include "dos/int21_internal.h"
#include "win/kernel.h"

namespace win16::dos {
namespace {

std::string Setting(const char* key, const char* fallback) {
  char buffer[64];
  GetPrivateProfileString("dos", key, fallback, buffer, sizeof buffer, "WIN16.INI");
  return buffer;
}

}  // namespace

DosVersion ConfiguredVersion() {
  std::string text = Setting("Version", "6.22");
  DosVersion v;
  unsigned major = 0, minor = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, major);
  if (ec != std::errc() || major == 0 || major > 99) return v;
  if (p < end && *p == '.') {
    auto [q, ec2] = std::from_chars(p + 1, end, minor);
    // "3.1" is 3.10, as DOS writes its minor version in two digits.
    if (ec2 != std::errc() || minor > 99) return v;
    if (q - (p + 1) == 1) minor *= 10;
  }
  v.major = BYTE(major);
  v.minor = BYTE(minor);
  return v;
}

int ConfiguredBootDrive() {
  std::string text = Setting("BootDrive", "C");
  if (text.empty()) return 3;
  int letter = toupper((unsigned char)text[0]);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 3;
}

std::string ConfiguredMachineName() { return Setting("MachineName", ""); }

}  // namespace win16::dos

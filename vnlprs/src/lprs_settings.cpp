/*
 * Moves settings between ini files and the engine's own fields. InstallDirectory yields a
 * directory that ends in a backslash, so a file name can be appended directly. ReadSettings fills
 * the printers and both limits in place; WritePrinterSettings stores only the printers, so the
 * time-out and the size limit are read but not written back.
 */
#include "lprs_settings.h"

namespace {

std::string CurrentDirectory() {
  char dir[260] = "";
  if (!_getcwd(dir, sizeof dir)) dir[0] = '\0';
  std::string path = dir;
  // A drive's root already ends in a backslash, other directories do not; a failed _getcwd leaves
  // the bare backslash.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

bool FileExists(const std::string& path) { return _access(path.c_str(), 0) == 0; }

}  // namespace

std::string InstallDirectory() {
  std::string current = CurrentDirectory();
  std::string vantrel = current + "vantrel.ini";
  if (!FileExists(vantrel)) return current;
  char value[260] = "";
  GetPrivateProfileString("PELMOR", "DEFPATH", "", value, sizeof value, vantrel.c_str());
  std::string dir = value;
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

void ReadSettings(LpdEngine& e, const std::string& ini_path) {
  const char* file = ini_path.c_str();
  bool present = FileExists(ini_path);
  for (int p = 0; p < kPrinters; ++p) {
    LpdPrinter& printer = e.printers[p];
    char section[8], name[16];
    wsprintf(section, "LPT%d", p + 1);
    wsprintf(name, "lpt%d", p + 1);
    GetPrivateProfileString(section, "Name", present ? "" : name, printer.szName, sizeof printer.szName, file);
    // Any nonzero number counts as on and is kept as 1, which is also what gets written back.
    printer.bOn = int(GetPrivateProfileInt(section, "On", present ? 0 : 1, file)) ? 1 : 0;
    printer.bFormFeed = int(GetPrivateProfileInt(section, "FormFeed", present ? 0 : 1, file)) ? 1 : 0;
    printer.bShown = 1;
  }
  // A time-out of 0 would end every connection at once; one that is not
  // a number of seconds (negative, malformed) is no better.
  char timeout[16] = "";
  GetPrivateProfileString("VNLPRS", "Timeout", "", timeout, sizeof timeout, file);
  auto seconds = ParseCount(timeout, 32767);
  e.nTimeout = seconds && *seconds > 0 ? int(*seconds) : kDefaultTimeout;
  char max[16] = "";
  GetPrivateProfileString("VNLPRS", "MaxDataSize", "", max, sizeof max, file);
  // A slot counts down from the announced size plus 1 in a DWORD: 0xFFFFFFFE + 1 still fits as
  // 0xFFFFFFFF, while one more would wrap to 0.
  auto parsed = ParseCount(max, 0xFFFFFFFEUL);
  e.dwMaxDataSize = parsed && *parsed > 0 ? *parsed : kDefaultMaxDataSize;
}

void WritePrinterSettings(const LpdEngine& e, const std::string& ini_path) {
  const char* file = ini_path.c_str();
  for (int p = 0; p < kPrinters; ++p) {
    const LpdPrinter& printer = e.printers[p];
    char section[8], number[16];
    wsprintf(section, "LPT%d", p + 1);
    WritePrivateProfileString(section, "Name", printer.szName, file);
    wsprintf(number, "%d", printer.bOn);
    WritePrivateProfileString(section, "On", number, file);
    wsprintf(number, "%d", printer.bFormFeed);
    WritePrivateProfileString(section, "FormFeed", number, file);
  }
}

// Printer DCs: CreateDC of a printer that WIN16.INI [devices] sets up
// ("Epson FX-80=raw,LPT1:"), on a printer or serial port. The DC draws on
// a small page of its own (480 by 660 pixels), which is not printed: only
// pass-through bytes go to the port, as with the raw driver the programs use.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "gdi/objects.h"
#include "gdi/printer.h"
#include "win/kernel.h"

namespace win16::gdi {
namespace {

constexpr int kPageWidth = 480;
constexpr int kPageHeight = 660;

std::string Trimmed(std::string s) {
  while (!s.empty() && isspace((unsigned char)s.back())) s.pop_back();
  size_t b = 0;
  while (b < s.size() && isspace((unsigned char)s[b])) ++b;
  return s.substr(b);
}

// "raw", "RAW.DRV" and "raw.drv" are one driver.
std::string DriverName(std::string name) {
  name = Trimmed(name);
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".DRV") == 0) name.resize(name.size() - 4);
  for (char& c : name) c = char(toupper((unsigned char)c));
  return name;
}

// "LPT1:" or "lpt1" as "LPT1"; "" for anything but LPT1-4 and COM1-4.
std::string PortName(std::string port) {
  port = Trimmed(port);
  if (!port.empty() && port.back() == ':') port.pop_back();
  for (char& c : port) c = char(toupper((unsigned char)c));
  if (port.size() == 4 && (port.rfind("LPT", 0) == 0 || port.rfind("COM", 0) == 0) && port[3] >= '1' && port[3] <= '4')
    return port;
  return "";
}

bool IsSetUp(LPCSTR driver, LPCSTR device) {
  if (!device || !*device) return false;
  char value[256] = "";
  GetPrivateProfileString("devices", device, "", value, sizeof value, "WIN16.INI");
  std::string entry = value;
  std::string listed = entry.substr(0, entry.find(','));
  return !listed.empty() && DriverName(listed) == DriverName(driver);
}

}  // namespace

HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port) {
  std::string name = port ? PortName(port) : "";
  if (name.empty() || !IsSetUp(driver, device)) return 0;
  DC dc = NewDC(DCKind::kPrinter, MakeSurface(kPageWidth, kPageHeight, false));
  auto printer = std::make_shared<Printer>();
  printer->device = device;
  printer->port = name;
  dc.printer = printer;
  return AddObject(Kind::kDC, std::move(dc));
}

void DiscardJob(Printer& printer) {
  printer.in_job = false;
  printer.job.clear();
  printer.job.shrink_to_fit();
}

}  // namespace win16::gdi

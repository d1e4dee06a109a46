// Print jobs of printer DCs: StartDoc checks that the port leads somewhere
// that can be written, PASSTHROUGH keeps the bytes, EndDoc writes them
// whole through the session's DOS (the port opened as DOS opens "LPT1",
// so WIN16.INI [ports] or a device that takes the port's jobs decides
// where they go), AbortDoc drops them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "dos/drive_backend.h"
#include "gdi/objects.h"
#include "gdi/printer.h"
#include "win/dos.h"
#include "win/dosrt.h"
#include "win/kernel.h"
#include "win/print.h"

namespace win16::gdi {
namespace {

Printer* PrinterOf(HDC hdc) {
  DC* dc = FindDC(hdc);
  return dc && dc->printer ? dc->printer.get() : nullptr;
}

// A host file that exists and can be written, a new one in a directory that
// can be written, or a directory of job files that can be written.
bool HostTargetWritable(const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) return access(target.c_str(), W_OK) == 0;
  size_t slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK) == 0;
}

bool PortWritable(const std::string& port) {
  if (dos::PortBackendOf(port)) return true;
  char value[260] = "";
  GetPrivateProfileString("ports", port.c_str(), "", value, sizeof value, "WIN16.INI");
  if (!value[0]) GetPrivateProfileString("ports", (port + ":").c_str(), "", value, sizeof value, "WIN16.INI");
  std::string target = value;
  if (target.empty() || target[0] == '|') return false;
  return HostTargetWritable(target);
}

bool CallDos(DOSREGS* r) {
  DOS3Call(r);
  return !r->Carry();
}

// The job through DOS: create the port's device, write, close.
bool WriteToPort(const std::string& port, const std::vector<BYTE>& bytes) {
  DOSBUFFER name{};
  if (!DosAllocBuffer(WORD(port.size() + 1), &name)) return false;
  memcpy(name.ptr, port.c_str(), port.size() + 1);
  DOSREGS r{};
  r.AX = 0x3C00;
  r.CX = 0;
  r.DS = name.segment;
  r.DX = name.offset;
  bool opened = CallDos(&r);
  DosFreeBuffer(&name);
  if (!opened) return false;
  int handle = r.AX;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    unsigned chunk = unsigned(std::min<size_t>(bytes.size() - done, 32768));
    int n = _write(handle, bytes.data() + done, chunk);
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  DOSREGS c{};
  c.AX = 0x3E00;
  c.BX = WORD(handle);
  if (!CallDos(&c)) ok = false;
  return ok;
}

int NextJobNumber() {
  static int next = 0;
  next = next % 0x7FFF + 1;
  return next;
}

}  // namespace
}  // namespace win16::gdi

using namespace win16::gdi;

int StartDoc(HDC hdc, const DOCINFO* info) {
  Printer* p = PrinterOf(hdc);
  if (!p || p->in_job) return SP_ERROR;
  (void)info;
  if (!PortWritable(p->port)) return SP_ERROR;
  p->in_job = true;
  p->job.clear();
  return NextJobNumber();
}

int EndDoc(HDC hdc) {
  Printer* p = PrinterOf(hdc);
  if (!p || !p->in_job) return SP_ERROR;
  std::vector<BYTE> bytes;
  bytes.swap(p->job);
  p->in_job = false;
  return WriteToPort(p->port, bytes) ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  Printer* p = PrinterOf(hdc);
  if (!p || !p->in_job) return SP_ERROR;
  DiscardJob(*p);
  return 1;
}

int Escape(HDC hdc, int escape, int count, LPCSTR in, void*) {
  Printer* p = PrinterOf(hdc);
  if (!p) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in || count < 2) return 0;
      WORD asked = 0;
      memcpy(&asked, in, sizeof asked);
      return asked == QUERYESCSUPPORT || asked == PASSTHROUGH;
    }
    case PASSTHROUGH: {
      if (!p->in_job || !in) return SP_ERROR;
      WORD n = 0;
      memcpy(&n, in, sizeof n);
      // The word is the count; a smaller count argument means the input is
      // not that long.
      if (n == 0 || (count > 0 && count < int(n))) return SP_ERROR;
      const BYTE* bytes = reinterpret_cast<const BYTE*>(in) + sizeof n;
      p->job.insert(p->job.end(), bytes, bytes + n);
      return n;
    }
  }
  return 0;
}

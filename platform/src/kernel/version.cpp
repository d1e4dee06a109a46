// GetVersion: Windows 3.10 in the low word (major in the low byte), and in
// the high word the DOS version the simulated DOS reports to INT 21h
// (WIN16.INI [dos] Version; major in the high byte).
#include "dos/int21_internal.h"
#include "win/kernel.h"

DWORD GetVersion() {
  win16::dos::DosVersion dos = win16::dos::ConfiguredVersion();
  return DWORD(MAKEWORD(3, 10)) | DWORD(MAKEWORD(dos.minor, dos.major)) << 16;
}

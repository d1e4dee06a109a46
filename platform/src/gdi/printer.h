// Printer DCs as GDI's files see them: the printer a DC stands for and the
// job it has open (printer_dc.cpp makes them, print_jobs.cpp runs jobs).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace win16::gdi {

struct Printer {
  std::string device;
  std::string port;  // "LPT1", without the colon
  bool in_job = false;
  std::vector<BYTE> job;  // the bytes passed since StartDoc
};

// A printer DC when WIN16.INI [devices] has the device with this driver and
// the port is a printer or serial port; 0 otherwise.
HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port);
// A job still open goes without a byte written.
void DiscardJob(Printer& printer);

}  // namespace win16::gdi

// Printing: a printer is a device context over a page of its own whose
// pass-through bytes go, one job at a time, to a printer port.
//
// Which printers there are and where their ports lead are settings of
// C:\WINDOWS\WIN16.INI, in the sections Windows keeps in WIN.INI:
//   [devices]   Epson FX-80=raw,LPT1:   a printer set up: device = driver, port(s)
//   [ports]     LPT1=/host/path/file     each job appended to this host file
//               LPT3=/host/path/dir      each job a new file in this directory
// CreateDC(driver, device, port, NULL) makes a printer DC when [devices]
// has the device with that driver (case and a ".DRV" do not matter), on
// any port "LPT1:" to "LPT4:" or "COM1:" to "COM4:"; otherwise it returns
// 0, as Windows does when the driver is not installed. The port is opened
// through the session's DOS, so a device that takes a port's jobs (a
// network redirector) gets them as it would from any program.
//
// A job is StartDoc ... EndDoc. StartDoc fails (SP_ERROR) when the port
// leads nowhere that can be written. The job's bytes are kept until EndDoc
// and then written whole, exactly as passed (no bytes added by the driver);
// AbortDoc, or DeleteDC during a job, discards them, so an aborted job
// leaves nothing at the port.
#pragma once

#include "win/types.h"

struct DOCINFO {
  short cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // not used: output goes to the DC's port
};
typedef DOCINFO* LPDOCINFO;

#define SP_ERROR (-1)
#define SP_OUTOFDISK (-4)

// A job number (> 0), or SP_ERROR when a job is already open or the port
// cannot be written.
int StartDoc(HDC hdc, const DOCINFO* info);
// Writes the job to the port: > 0, or SP_ERROR (the job is gone either way).
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

#define QUERYESCSUPPORT 8
#define PASSTHROUGH 19
// PASSTHROUGH: in = a WORD byte count, then the bytes; the result is the
// count taken (> 0), or SP_ERROR outside a job or when count says the
// input is shorter than its word does. QUERYESCSUPPORT: in = the WORD
// number of an escape; non-zero when the printer has it. Others give 0.
int Escape(HDC hdc, int escape, int count, LPCSTR in, void* out);

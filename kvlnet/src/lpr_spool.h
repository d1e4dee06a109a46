// The LPR print path: each LPR job is spooled to a file temp<N> in the spool
// directory below [PELMOR] DEFPATH, and at its close the driver starts the
// LPR redirector client on it ("kvllpr PORT SPOOLPATH"), which sends the
// file and deletes it.
#pragma once

#include "port_jobs.h"
#include "win/types.h"

constexpr int kSpoolCounterMax = 10000;

// Reads [PELMOR] DEFPATH (default "c:\") as the spool base.
void LoadSpoolBase();
// Back to no spool file made (driver load).
void ResetSpoolCounter();
// The spool directory of a spool base: base + "\spool" (one separator).
void SpoolDirectoryOf(LPCSTR base, LPSTR out, int size);

// Creates the next spool file for job->port_name and records it as the
// port job's LPR job. Returns the file handle or -1.
int CreateLprSpoolFile(PortJob* job);
// Closes the handle and starts the client on the job's spool file. A client
// that cannot be started is reported in a box, and the file is kept.
WORD LaunchLprClient(PortJob* job);

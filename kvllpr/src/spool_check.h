// Whether a file is one of the network driver's LPR spool files: temp1 to
// temp10000 in the spool directory below [PELMOR] DEFPATH. Only those are
// deleted after the job; any other file named on the command line stays.
#pragma once

#include "win/types.h"

bool IsDriverSpoolFile(LPCSTR path);
// N of the spool file tempN, 0 for a file that is none.
int DriverSpoolNumber(LPCSTR path);

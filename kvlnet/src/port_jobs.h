// The port job table: one entry per printer port LPT1 to LPT4, which holds
// the print job that a task has open on it, and the port's watched flag.
#pragma once

#include "win/types.h"

constexpr BYTE kPortWatched = 2;
constexpr int kPortJobCount = 4;
constexpr int kSpoolPathSize = 260;

enum PortJobKind { kDeviceJob = 0, kLprJob = 1 };

struct PortJob {
  BYTE flags;
  HTASK owner;  // 0: no job open
  WORD handle;
  PortJobKind kind;
  // The LPR job on this port: its port name and spool file.
  char port_name[6];
  char spool_path[kSpoolPathSize];
};

// "LPT" and one digit 1 to 4, optionally one ':' and nothing else.
PortJob* LookupPortJob(LPCSTR name);
// Entry i (0 to 3).
PortJob& PortJobAt(int index);
// Empties the table (driver load).
void ClearPortJobs();

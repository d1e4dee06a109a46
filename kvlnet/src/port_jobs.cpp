// The port job table.
#include "port_jobs.h"

#include <cstring>

namespace {
PortJob port_jobs[kPortJobCount];  // the driver's data: LPT1 to LPT4
}  // namespace

PortJob* LookupPortJob(LPCSTR name) {
  if (!name || strncmp(name, "LPT", 3) != 0 || name[3] < '1' || name[3] > '4') return nullptr;
  if (name[4] != 0 && !(name[4] == ':' && name[5] == 0)) return nullptr;
  return &port_jobs[name[3] - '1'];
}

PortJob& PortJobAt(int index) { return port_jobs[index]; }

void ClearPortJobs() {
  for (PortJob& job : port_jobs) job = PortJob{};
}

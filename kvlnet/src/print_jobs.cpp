// The spooler's print job calls: a job on an LPR port goes to a spool file
// and the LPR client, a job on another connected port to the DOS device.
#include <cstring>
#include <initializer_list>

#include "dos_calls.h"
#include "lpr_paths.h"
#include "lpr_spool.h"
#include "nfs_connect.h"
#include "nfs_device.h"
#include "port_jobs.h"
#include "win/kernel.h"
#include "wnet_exports.h"
#include "wn_codes.h"

namespace {

constexpr WORD kOpenJobNameSize = 64;

// The NFS client device's printer records of LPT1 to LPT3: the one whose
// job is the task's has its job fields cleared and is stored again.
void ReleaseNfsJobRecord(HTASK task) {
  for (const char* port : {"LPT1", "LPT2", "LPT3"}) {
    NfsRequest record{};
    lstrcpyn(record.local, port, sizeof record.local);
    if (CallNfs(NFSDEV_PRINTER_RECORD, &record) != WN_SUCCESS || record.task != WORD(task)) continue;
    record.task = 0;
    record.reserved = 0;
    record.filter = 0;
    record.start_print = 0;
    CallNfs(NFSDEV_CONNECT, &record);
  }
}

}  // namespace

WORD WNETOPENJOB(LPSTR queue, LPSTR, WORD copies, LPWORD handle) {
  if (copies != 1) return WN_CANT_SET_COPIES;
  PortJob* job = LookupPortJob(queue);
  if (!job) return WN_BAD_QUEUE;
  if (job->owner) return WN_ALREADY_LOCKED;
  if (!handle) return WN_BAD_POINTER;
  job->owner = GetCurrentTask();
  char name[kOpenJobNameSize];
  WORD size = sizeof name;
  WORD result = WNETGETCONNECTION(queue, name, &size);
  if (result != WN_SUCCESS) {
    job->owner = 0;
    return result;
  }
  job->kind = IsLprPath(name) ? kLprJob : kDeviceJob;
  // The port name, one trailing ':' removed ("LPT1").
  memcpy(job->port_name, queue, 4);
  job->port_name[4] = 0;
  int opened;
  if (job->kind == kLprJob) {
    opened = CreateLprSpoolFile(job);
    if (opened < 0) opened = -WN_NOT_SUPPORTED;
  } else {
    opened = OpenRawDevice(job->port_name);
  }
  if (opened < 0) {
    job->owner = 0;
    return WORD(-opened);
  }
  job->handle = WORD(opened);
  *handle = WORD(opened);
  return WN_SUCCESS;
}

WORD WNETCLOSEJOB(WORD handle, LPWORD, LPSTR) {
  HTASK me = GetCurrentTask();
  PortJob* job = nullptr;
  for (int i = 0; i < kPortJobCount && !job; ++i)
    if (PortJobAt(i).owner == me && PortJobAt(i).handle == handle) job = &PortJobAt(i);
  if (!job || !me) return WN_BAD_FILE_HANDLE;
  job->owner = 0;
  if (job->kind == kLprJob) return LaunchLprClient(job);
  ReleaseNfsJobRecord(me);
  return CloseDosHandle(job->handle);
}

WORD WNETABORTJOB(LPSTR, WORD) { return WN_NOT_SUPPORTED; }
WORD WNETHOLDJOB(LPSTR, WORD) { return WN_NOT_SUPPORTED; }
WORD WNETRELEASEJOB(LPSTR, WORD) { return WN_NOT_SUPPORTED; }
WORD WNETSETJOBCOPIES(LPSTR, WORD, WORD) { return WN_NOT_SUPPORTED; }

// Only NFS printer connections have a queue; no job is cancelled in it.
WORD WNETCANCELJOB(LPSTR queue, WORD) {
  bool found = false;
  if (queue) {
    ForEachNfsConnection([&](const NfsRequest& r) {
      found = r.type == kNfsPrinter && SameNfsLocalName(r.local, queue);
      return !found;
    });
  }
  return found ? WN_NET_ERROR : WN_BAD_QUEUE;
}

// The options part of an NFS connect request.
#include "nfs_request_options.h"

#include <algorithm>

#include "connection_fields.h"
#include "windows.h"

namespace {

constexpr int kTimeoutDriveMs = 500;
constexpr BYTE kPrinterRetries = 6;

}  // namespace

// Members that the chosen branch does not write keep the caller's values, so the block must come
// in zeroed, as ConnectNfs hands it over: a printer's flags, lockd and type then stay 0.
void FillNfsRequest(NfsConnectKind kind, LPCSTR password, NfsRequest* request) {
  const ConnectionFields& fields = CurrentConnectionFields();
  if (kind == kNfsConnectDrive) {
    const NfsFileOptions& o = fields.file_options;
    request->retries = o.retries;
    request->read_size = o.read_size;
    request->write_size = o.write_size;
    request->file_mode = o.file_mode;
    request->dir_mode = o.dir_mode;
    request->type = 0;
    // Any nonzero WORD counts as on; a plain cast to BYTE would turn 256 into 0.
    request->lockd = o.lockd ? 1 : 0;
    request->flags = BYTE((o.file_sharing ? kNfsFlagFileSharing : 0) | (o.case_insensitive ? kNfsFlagCaseInsensitive : 0));
    request->timeout = kTimeoutDriveMs;
  } else {
    // The default time-out of 10 seconds becomes 10000 below, and from 66 seconds on the field
    // holds 65535.
    const NfsPrintOptions& o = fields.print_options;
    request->retries = kPrinterRetries;
    request->read_size = 0;
    request->write_size = o.write_size;
    // In milliseconds within the 16-bit field: a longer time-out is the longest.
    request->timeout = WORD(std::min<unsigned>(o.timeout * 1000u, 0xFFFFu));
    request->task = 0;
    request->reserved = 0;
    request->filter = o.filter;
    request->start_print = o.start_print;
  }
  lstrcpyn(request->user, fields.user, sizeof request->user);
  // NULL becomes an empty password, which the device takes as none.
  lstrcpyn(request->password, password ? password : "", sizeof request->password);
}

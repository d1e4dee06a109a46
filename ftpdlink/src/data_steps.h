// The transfer steps run from the data socket's notices.
#pragma once

#include "engine_state.h"

namespace ftpd {

// A download step: one buffer of the file sent, the next step posted.
void DownloadStep(int slot);
// The client closed a download's data connection before its end.
void DownloadClosed(int slot);
// An upload step: one buffer taken from the data socket and written.
void UploadStep(int slot);
// The client has sent everything (or reset the connection): the rest is
// read to its end, then the upload is answered.
void UploadClosed(int slot, int error);

}  // namespace ftpd

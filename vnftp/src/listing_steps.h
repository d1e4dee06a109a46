// The remote listings the first half of the program needs, until the
// listing parsers and the multi-file steps come: the chunked listing of
// the remote directory after login or refresh (names into the remote
// pane's lists) and the existence check of one remote name. Pieces come
// into the session's 200-byte listing buffer; each full piece asks for the
// next one; a notice of length 0 ends the listing.
#pragma once

#include "windows.h"

// Starts the listing of the current remote directory (state 6); FALSE when
// FTPLINK refused it.
BOOL StartRemoteListing(LPCSTR path);
// One notice of the running remote listing (states 6 and 7).
void RemoteListingStep(int result, LPARAM length);
// Ends the remote listing: what came is shown, redrawing is on again and
// the session is idle.
void EndRemoteListing();
// One notice of an existence check (states 21 and 22).
void CheckListingStep(int result, LPARAM length);
// Handles messages until the existence check that listed into buffer is
// over (the state leaves 21 and 22).
void WaitForCheck(char* buffer);

// The small routines that VNFTP's commands, dialogs and notice handling
// share around transfers: overwrite questions, the local copy, the status
// line, the message pump of the waits, the login prompts and the
// connection's end.
#pragma once

#include "ftplink/ftplink.h"
#include "windows.h"

// IDYES when the local file does not exist; else message 57348 with the
// name, Yes/No/Cancel with three_buttons, Yes/No without.
int AskLocalOverwrite(LPCSTR local_name, BOOL three_buttons);

// What a listing of the remote name says about overwriting it: a failed
// listing could not show that the name is free, so the user is asked as
// for a name that is there.
enum RemoteCheck { kRemoteCheckFailed, kRemoteCheckListed };
bool RemoteOverwriteNeedsQuestion(RemoteCheck outcome, int names_listed);
// Lists the remote name and asks message 57349 when it is there (or the
// listing failed); IDYES without a question when it is free.
int AskRemoteOverwrite(LPCSTR remote_name);

// 1 go on with the next file, 0 stop. A failed read or a short write is a
// failure: the partial copy is removed and the source's date is not given.
int CopyLocalFile(LPCSTR source, LPCSTR destination);

void ShowStatusString(UINT id);
void SetStatusText(LPCSTR text);
// PeekMessage(PM_REMOVE) and DispatchMessage until the queue is empty.
BOOL PumpMessages();

int PromptUser();
int PromptPassword();
int PromptAccount();

void MarkConnected();
FtpResult CloseSession();
void AskRetryLogin();
FtpResult VerboseOffProtocolLog();
FtpResult VerboseOffListingLog();

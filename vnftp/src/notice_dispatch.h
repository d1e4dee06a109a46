// The notice dispatcher of the main frame: FTPLINK's completion notices
// and lost-connection notices acted on by the session state, the error
// report of a failed result, and the login steps after an open.
#pragma once

#include "windows.h"

// Returns 1 (0 for 1013 and 1023).
LRESULT DispatchNotice(int result, LPARAM lParam);
// The message box of a failed result; afterwards the session is stopped
// (state 24) or goes on (25) as the user chose.
void ReportError(int result, int state, LPCSTR reply);
// The login dialogue after ASYNCFTPOPENCONNECTION completed with result.
void RunLoginSteps(int result);

// The asynchronous side of Windows Sockets: the notices of WSAAsyncSelect and
// the posted results of asynchronous lookups, both delivered from the waits
// of the task that owns the window.
#pragma once

#include "winsock/state.h"

namespace win16::winsock {

// The poll source that the session's waits run for every task.
const core::PollSource* NoticeSource();
// A task ended: its windows are gone, so are their selections (under the lock).
void ForgetSelectionsOf(HTASK task);
// Drops the lookups whose results go to the task or that it started (0: all
// of them).
void ForgetLookupsOf(HTASK task);
// Drops the lookups the task started: its last WSACleanup cancels them
// without a notice.
void ForgetLookupsStartedBy(HTASK task);
// For the poll source: lookups waiting to be posted to the task's windows.
bool LookupsWaiting(HTASK task);
void PostLookups(HTASK task);

}  // namespace win16::winsock

// The one wait of a task and the one question that bounds it: "time until
// this task has work". Every part of the layer with work for a task answers
// through its Subsystem's until_work (USER: sent and posted messages, quit,
// input, paint, timers) or polls through collect and deliver (Windows
// Sockets' notices); a caller's own deadline (a blocking call's time-out)
// is the timeout it passes.
#pragma once

#include <poll.h>

#include "core/subsystems.h"
#include "win/types.h"

namespace win16::core {

// Session milliseconds until the task has work the filter takes: 0 = now,
// -1 = none known (only a poll, a wake-up or the caller's time-out ends the
// wait).
long UntilWork(HTASK task, const WorkFilter& filter);

// The calling task waits without the session lock (other tasks run) until
// it has work the filter takes, one of the extra descriptors is ready, it is
// woken, or timeout_ms of session time pass (-1 = none). A time-out of 0
// only lets the other tasks run and the poll sources report. Returns
// poll()'s count for the extra descriptors.
int Wait(const WorkFilter& filter, pollfd* extra, int count, long timeout_ms);

// Lets the poll sources report what is ready now, keeping the session lock
// (PeekMessage with PM_NOYIELD: no other task runs).
void PollWithoutYield();

}  // namespace win16::core

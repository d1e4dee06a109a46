// The session core, as the rest of the layer sees it: the session root and
// module directory, the session clock, the session lock, tasks and the one
// wait of a task. Program code never includes this; it is the layer's own
// interface. Where each lives: the session's start and end in session.cpp
// (its files in session_files.cpp), the order of the layer's parts in
// subsystems.h, the lock in session_lock.cpp, task records in tasks.cpp, the
// one wait and its "time until this task has work" in wait.h, the handle
// space in handles.h, modules and instances in modules.h.
#pragma once

#include <poll.h>

#include <mutex>
#include <string>
#include <vector>

#include "win/types.h"

namespace win16::core {

// ---- Session -------------------------------------------------------------
struct SessionOptions {
  std::string root;  // host directory of drive C:; empty = WIN16_ROOT or the default
};
// Starts the session: creates the root, C:\WINDOWS and the default INI files,
// reads WIN16.INI (clock speed, port map, ...). Calling it twice is harmless.
bool StartSession(const SessionOptions& options);
// Ends the session: ends every module, forgets every window, class and timer.
void EndSession();
bool SessionRunning();
const std::string& HostRoot();        // host directory of drive C:
std::string HostWindowsDir();         // host directory of C:\WINDOWS
std::string HostWin16Ini();           // host path of C:\WINDOWS\WIN16.INI
const std::string& ModuleDir();       // host directory of the module shared objects

// Hooks run by StartSession after its own set-up and by EndSession before its
// own tear-down, so that other parts of the layer (drives, sockets) reset.
// They join the subsystem table (core/subsystems.h) at the layer's rank.
void AddSessionHooks(void (*on_start)(), void (*on_end)());

// ---- Clock ---------------------------------------------------------------
DWORD ClockNow();                       // session milliseconds since start
int ClockSpeed();                       // 1 = real time; 100 = a minute in 0.6 s
void SetClockSpeed(int speed);
long RealFromSession(long session_ms);  // real milliseconds, rounded up; -1 stays -1

// ---- Tasks ---------------------------------------------------------------
// The session lock: exactly one task runs at a time. A task holds it while it
// runs and passes it on only inside the waits below. The lock knows its
// owner: a thread that is no task (a display thread) never runs program code;
// it hands its work to the owning task.
void AcquireSessionLock();
void ReleaseSessionLock();
bool HoldsSessionLock();        // the calling thread holds it
size_t SessionLockWaiters();    // threads waiting for their turn
// In the test build (WIN16_CHECK_LOCK), the layer's entry points that run
// program code end the process when the caller does not hold the lock.
void SessionLockMissing(const char* entry);
#if WIN16_CHECK_LOCK
#define WIN16_REQUIRE_SESSION_LOCK(entry) \
  (win16::core::HoldsSessionLock() ? (void)0 : win16::core::SessionLockMissing(entry))
#else
#define WIN16_REQUIRE_SESSION_LOCK(entry) ((void)0)
#endif

// The task of the calling thread, or 0 when the thread is not a task.
HTASK CurrentTask();
// Makes the calling thread a task of the given module instance and takes the
// session lock; DetachTask ends it (task-exit hooks run, its windows go).
HTASK AttachTask(HINSTANCE instance);
void DetachTask();
HINSTANCE TaskInstance(HTASK task);
bool TaskAlive(HTASK task);
// Run in the ending task; joins the subsystem table at the layer's rank.
void AddTaskExitHook(void (*hook)(HTASK task));

// Waits, without the session lock, until the current task has work (see
// core/wait.h), one of the extra descriptors is ready, or timeout_ms
// (session time, -1 = none) passes. Returns poll()'s count for the extra
// descriptors.
int TaskWait(pollfd* extra, int count, long timeout_ms);
// Wakes a task's wait from any thread.
void WakeTask(HTASK task);

// A source of events polled in every task's wait: the sockets' notices.
// collect adds the descriptors of the task (and may shorten the time-out),
// deliver turns what poll() found into posted messages. It joins the
// subsystem table at the layer's rank.
struct PollSource {
  void (*collect)(HTASK task, std::vector<pollfd>& fds, long* timeout_ms);
  void (*deliver)(HTASK task, const pollfd* fds, size_t count);
};
void AddPollSource(const PollSource* source);

// Drops posted messages, not yet taken, for which drop() holds, in every
// task's queue (a closed socket's notices, a destroyed window's messages).
// USER's queues hold them (user/queue_table.cpp).
void DropPosted(bool (*drop)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void* context), void* context);

// The lock over the layer's shared tables (queues, windows, sockets): held
// briefly, never across a wait or a call into program code.
std::recursive_mutex& TableLock();

}  // namespace win16::core

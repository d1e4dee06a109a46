// The ordered table by which the layer's parts join a session. Each part
// (KERNEL's module table, DOS, the virtual machine manager, Windows Sockets,
// GDI, USER, TOOLHELP) registers one Subsystem with its rank; a session
// starts them in rising rank and ends them in falling rank, tasks start and
// end through them the same way, and the one wait asks them what a task
// waits for. Parts of equal rank keep the order in which they joined.
// Core knows none of them by name: this table is how it reaches them.
#pragma once

#include <poll.h>

#include <vector>

#include "win/types.h"

namespace win16::core {

// What a wait is for: messages for a window (and its children) and a range
// of message numbers (0, 0 = all), or only sent messages and the answers to
// the task's own sends.
struct WorkFilter {
  HWND hwnd = 0;
  UINT first = 0;
  UINT last = 0;
  bool sent_only = false;
};

enum SubsystemRank : int {
  kRankKernel = 10,    // files and drives of the session
  kRankDos = 20,
  kRankLayer = 50,     // parts that joined with AddSessionHooks and friends
  kRankWinsock = 55,
  kRankGdi = 58,
  kRankUser = 60,      // queues, windows, classes, timers
  kRankToolhelp = 70,
  kRankModules = 90,   // libraries: their WEP runs while every other part is up
  kRankTasks = 95,     // the tasks still running end first
};

struct Subsystem {
  const char* name;
  int rank;
  void (*session_start)() = nullptr;
  void (*session_end)() = nullptr;
  // In the new task, before its program runs (parent 0: none).
  void (*task_started)(HTASK task, HTASK parent) = nullptr;
  // In the ending task, after its program returned, while it still runs.
  void (*task_ending)(HTASK task, int exit_code) = nullptr;
  // In the ending task, as its record goes (windows, files, sockets).
  void (*task_ended)(HTASK task) = nullptr;
  // The last instance of a module has ended (its classes go).
  void (*module_ended)(const char* module_name) = nullptr;
  // The session is ending: asks the task to end (USER posts it a quit).
  void (*ask_to_end)(HTASK task) = nullptr;
  // Does, in the calling task, the work that needs no program loop (USER
  // answers sent messages and dispatches what is queued).
  void (*serve)() = nullptr;
  // Session milliseconds until the task has work of this part that the
  // filter takes: 0 = now, -1 = none.
  long (*until_work)(HTASK task, const WorkFilter& filter) = nullptr;
  // Descriptors the wait polls for the task (and may shorten its time-out),
  // and what to make of what poll() found.
  void (*collect)(HTASK task, std::vector<pollfd>& fds, long* timeout_ms) = nullptr;
  void (*deliver)(HTASK task, const pollfd* fds, size_t count) = nullptr;
};

// Joins the table (once per Subsystem); a session already running starts
// the part at once. The record must outlive the process.
void JoinSession(const Subsystem* part);
// The table in rising rank.
std::vector<const Subsystem*> Subsystems();

// Run by core: each hook of the table in order (rising, or falling when
// reverse).
void StartSubsystems();
void EndSubsystems();
void TaskStarted(HTASK task, HTASK parent);
void TaskEnding(HTASK task, int exit_code);
void TaskEnded(HTASK task);
void ModuleEnded(const char* module_name);

}  // namespace win16::core

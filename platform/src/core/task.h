// A task's record: its message queue (sent, then posted messages), its timers,
// its quit flag and the descriptor that wakes its wait.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/core.h"
#include "win/user.h"

namespace win16::core {

struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  HTASK sender = 0;
};

struct Timer {
  HWND hwnd;
  UINT id;
  DWORD interval;
  DWORD due;
  TIMERPROC proc;
};

struct Task {
  HTASK handle = 0;
  HINSTANCE instance = 0;
  HTASK parent = 0;  // the task that started this one
  int wake_fd = -1;  // eventfd: readable while something was posted or sent to the task
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  UINT next_timer_id = 1;
  bool quit = false;
  int quit_code = 0;
  int in_send = 0;  // depth of sent messages being handled
  DWORD last_message_time = 0;
  bool alive = true;
  int empty_peeks = 0;  // PeekMessage calls in a row that found nothing
};

// Under TableLock().
std::shared_ptr<Task> FindTask(HTASK task);
std::shared_ptr<Task> CurrentTaskRecord();
std::vector<std::shared_ptr<Task>> AllTasks();

// Internal wait: as TaskWait, but when sent_only is set only sent messages
// (and the completion of the task's own sends) end the wait early.
int WaitForWork(pollfd* extra, int count, long timeout_ms, bool sent_only);
// The wait itself, without looking at the queue: the caller has already
// bounded timeout_ms (session time, -1 = none) by what it waits for, so that
// messages it would not take do not end the wait.
int WaitForEvents(pollfd* extra, int count, long timeout_ms);

size_t TaskCount();

// Task notifications (toolhelp): called in the context of the task concerned.
void NotifyTaskStarted(HTASK task);
void NotifyTaskEnding(HTASK task, int exit_code);
// Called when a task has ended; WaitForTaskCount waits (without the session
// lock) until at most n tasks are left.
void SignalTaskEnded();
void WaitForTaskCount(size_t n);

}  // namespace win16::core

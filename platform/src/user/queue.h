// A task's message queue, USER's part of a task: messages sent to it by
// other tasks, posted messages, the quit flag and the timers. Queues are
// kept by task handle (queue_table.cpp) under core::TableLock().
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/subsystems.h"
#include "win/user.h"

namespace win16::user {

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

struct Queue {
  HTASK task = 0;
  bool open = true;  // false once the task ends: nothing more is posted or sent to it
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  UINT next_timer_id = 1;
  bool quit = false;
  int quit_code = 0;
  int in_send = 0;  // depth of sent messages being handled
  DWORD last_message_time = 0;
  int empty_peeks = 0;  // PeekMessage calls in a row that found nothing
};

// The queue of a live task (made at its first use), null for no task.
std::shared_ptr<Queue> QueueOf(HTASK task);
std::shared_ptr<Queue> CurrentQueue();
std::vector<std::shared_ptr<Queue>> AllQueues();
// Closes the task's queue: senders still waiting get 0; the queue goes.
void CloseQueue(HTASK task);
void ResetQueues();

// What a call with this filter takes (queue_take.cpp).
bool InRange(UINT message, UINT lo, UINT hi);
bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi);
// Handles one message sent to the current task by another task; false when
// none waits.
bool HandleOneSent(Queue& queue);
// One pass over the queue in Windows' order (sent, posted, quit, input,
// paint, timers); true when a message was taken.
bool TakeMessage(Queue& queue, MSG* msg, HWND filter, UINT lo, UINT hi, bool remove);
// Session milliseconds until the queue holds what the filter takes: USER's
// answer to the one wait's question (0 = now, -1 = none).
long UntilQueueWork(HTASK task, const core::WorkFilter& filter);

// Timers (timers.cpp).
bool TakeDueTimer(Queue& queue, MSG* msg, HWND filter, bool remove);
long UntilDueTimer(const Queue& queue, HWND filter);
void DropTimersOf(HWND hwnd);
void DropMessagesOf(HWND hwnd);

}  // namespace win16::user

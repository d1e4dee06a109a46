// The subsystem table, in rank order; the older hook calls of core.h join
// it as parts of the layer rank.
#include "core/subsystems.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "core/core.h"

namespace win16::core {
namespace {

// Keeps the parts of a session in one process-wide table sorted by rank and runs their hooks from
// it. Joining inserts a record under the lock; the hook runners walk a copy taken under that lock,
// forwards for starting and backwards for ending, and skip null hooks. The older calls wrap bare
// function pointers in records the table owns, then join them the same way.
struct Table {
  std::mutex lock;
  std::vector<const Subsystem*> parts;  // in rank order, then order of joining
  // A deque, since push_back leaves earlier elements in place and parts holds pointers to them.
  std::deque<Subsystem> made;            // records made for the older calls
};

Table& TheTable() {
  static Table* table = new Table;  // never destroyed: parts join from static initialisers
  return *table;
}

std::vector<const Subsystem*> Reversed() {
  auto parts = Subsystems();
  std::reverse(parts.begin(), parts.end());
  return parts;
}

// Adds a record made here unless an equal one is in the table.
template <typename Same>
void JoinMade(Subsystem part, Same same) {
  Table& t = TheTable();
  const Subsystem* added;
  {
    std::lock_guard<std::mutex> guard(t.lock);
    for (const Subsystem& m : t.made)
      if (same(m)) return;
    t.made.push_back(part);
    added = &t.made.back();
  }
  // Called once the guard is gone, because JoinSession locks the same non-recursive mutex.
  JoinSession(added);
}

}  // namespace

void JoinSession(const Subsystem* part) {
  Table& t = TheTable();
  {
    std::lock_guard<std::mutex> guard(t.lock);
    if (std::find(t.parts.begin(), t.parts.end(), part) != t.parts.end()) return;
    // Finds the first part of greater rank: with 10, 50 and 60 in the table, a new 50 lands
    // between the old 50 and the 60.
    auto at = std::upper_bound(t.parts.begin(), t.parts.end(), part->rank,
                               [](int rank, const Subsystem* p) { return rank < p->rank; });
    t.parts.insert(at, part);
  }
  // Runs outside the lock, so the hook may itself call into the table.
  if (SessionRunning() && part->session_start) part->session_start();
}

std::vector<const Subsystem*> Subsystems() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.parts;
}

void StartSubsystems() {
  for (const Subsystem* p : Subsystems())
    if (p->session_start) p->session_start();
}

void EndSubsystems() {
  for (const Subsystem* p : Reversed())
    if (p->session_end) p->session_end();
}

void TaskStarted(HTASK task, HTASK parent) {
  for (const Subsystem* p : Subsystems())
    if (p->task_started) p->task_started(task, parent);
}

void TaskEnding(HTASK task, int exit_code) {
  for (const Subsystem* p : Reversed())
    if (p->task_ending) p->task_ending(task, exit_code);
}

void TaskEnded(HTASK task) {
  for (const Subsystem* p : Reversed())
    if (p->task_ended) p->task_ended(task);
}

void ModuleEnded(const char* module_name) {
  for (const Subsystem* p : Reversed())
    if (p->module_ended) p->module_ended(module_name);
}

// ---- The older calls -------------------------------------------------------

void AddSessionHooks(void (*on_start)(), void (*on_end)()) {
  Subsystem part{"session hooks", kRankLayer};
  part.session_start = on_start;
  part.session_end = on_end;
  // The last two tests keep a pair of null hooks from matching a record that carries an exit hook
  // or a collect function.
  JoinMade(part, [&](const Subsystem& m) { return m.session_start == on_start && m.session_end == on_end && !m.task_ended && !m.collect; });
}

void AddTaskExitHook(void (*hook)(HTASK task)) {
  Subsystem part{"task exit hook", kRankLayer};
  part.task_ended = hook;
  JoinMade(part, [&](const Subsystem& m) { return m.task_ended == hook; });
}

void AddPollSource(const PollSource* source) {
  Subsystem part{"poll source", kRankLayer};
  // Only the two function pointers are kept; source itself need not outlive the call.
  part.collect = source->collect;
  part.deliver = source->deliver;
  JoinMade(part, [&](const Subsystem& m) { return m.collect == source->collect && m.deliver == source->deliver; });
}

}  // namespace win16::core

// The queues of the session's tasks, by task handle. A queue is made at the
// task's first use of it and goes when the task ends.
#include <algorithm>
#include <map>

#include "core/task.h"
#include "user/queue.h"

namespace win16::user {
namespace {

// Maps task handles to their queues, touching the map only under core::TableLock(). QueueOf finds
// or creates an entry, and the other functions walk or shrink the same map. Callers get shared
// pointers, so a queue can outlive its entry; CloseQueue therefore clears open for whoever still
// holds it.
std::map<HTASK, std::shared_ptr<Queue>>& Queues() {
  static std::map<HTASK, std::shared_ptr<Queue>> queues;
  return queues;
}

}  // namespace

std::shared_ptr<Queue> QueueOf(HTASK task) {
  if (!task) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  auto it = Queues().find(task);
  if (it != Queues().end()) return it->second;
  auto record = core::FindTask(task);
  // An ending task gets no new queue, though one already in the table is still returned above.
  if (!record || record->ending) return nullptr;
  auto queue = std::make_shared<Queue>();
  queue->task = task;
  Queues()[task] = queue;
  return queue;
}

std::shared_ptr<Queue> CurrentQueue() { return QueueOf(core::CurrentTask()); }

std::vector<std::shared_ptr<Queue>> AllQueues() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  std::vector<std::shared_ptr<Queue>> all;
  for (auto& [task, queue] : Queues()) all.push_back(queue);
  return all;
}

void CloseQueue(HTASK task) {
  std::vector<std::shared_ptr<SentMessage>> unanswered;
  {
    std::lock_guard<std::recursive_mutex> guard(core::TableLock());
    auto it = Queues().find(task);
    if (it == Queues().end()) return;
    it->second->open = false;
    unanswered.assign(it->second->sent.begin(), it->second->sent.end());
    Queues().erase(it);
    // Senders still waiting on this task get 0.
    for (auto& sent : unanswered) sent->done = true;
  }
  // Waking comes after done is set and this guard is released, so a woken sender finds its answer;
  // result keeps its initial 0.
  for (auto& sent : unanswered) core::WakeTask(sent->sender);
}

void ResetQueues() {
  std::lock_guard<std::recursive_mutex> guard(core::TableLock());
  Queues().clear();
}

void DropMessagesOf(HWND hwnd) {
  // The lambda captures nothing because DropPosted takes a plain function pointer; hwnd reaches it
  // through context.
  core::DropPosted([](HWND h, UINT, WPARAM, LPARAM, void* target) { return h == *static_cast<HWND*>(target); },
                   &hwnd);
}

}  // namespace win16::user

// Holds the lock for the whole sweep; AllQueues takes it again, which the recursive mutex allows.
// Survivors keep their order.
void win16::core::DropPosted(bool (*drop)(HWND, UINT, WPARAM, LPARAM, void*), void* context) {
  std::lock_guard<std::recursive_mutex> guard(TableLock());
  for (auto& queue : user::AllQueues()) {
    auto& q = queue->posted;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const MSG& m) { return drop(m.hwnd, m.message, m.wParam, m.lParam, context); }),
            q.end());
  }
}

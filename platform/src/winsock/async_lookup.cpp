// Asynchronous lookups. The answer is found at once (the resolver is local)
// but posted from the next wait of the task that owns the window, so the
// caller has its handle first and may still cancel. The entry is copied,
// pointers and all, into the caller's buffer when it is posted; a buffer too
// small gets WSAENOBUFS with the size needed.
#include <algorithm>
#include <cstring>
#include <deque>
#include <variant>

#include "winsock/records.h"
#include "winsock/async.h"

namespace win16::winsock {
namespace {

// A WSAAsyncGet call looks its answer up first and passes it to Start, which queues a Lookup and
// returns the handle. LookupsWaiting lets the window's task see that work is queued, and
// PostLookups then packs each record into the caller's buffer and posts the notice. Only the
// buffer's pointer is kept, so the memory must last until the notice is posted or the request is
// dropped. The queue is shared by all tasks and is used under Lock().
struct Lookup {
  HANDLE handle;
  HTASK task;    // the window's task, which posts the result
  HTASK caller;  // the task that asked
  HWND hwnd;
  UINT message;
  char* buffer;
  int size;
  int error;  // 0: the record holds the answer
  std::variant<HostRecord, ServiceRecord, ProtocolRecord> record;
};

struct Lookups {
  std::vector<Lookup> waiting;
  std::deque<HANDLE> done;  // recently posted, for WSAEALREADY
  HANDLE next = 1;
};

// Callers hold Lock() for as long as they use the reference.
Lookups& L() {
  static Lookups lookups;
  return lookups;
}

// Handles run from 1 to 0xFFFF and then start again at 1; 0 is left out because it means failure
// to the caller. A number still waiting is skipped.
HANDLE NewHandle() {
  Lookups& l = L();
  for (;;) {
    HANDLE h = l.next;
    l.next = l.next == 0xFFFF ? 1 : l.next + 1;
    bool used = std::any_of(l.waiting.begin(), l.waiting.end(), [h](const Lookup& w) { return w.handle == h; });
    if (!used) return h;
  }
}

// Returns the size the entry needs, which can be more than size; PostLookups compares the two to
// detect a short buffer.
size_t Pack(const Lookup& w, char* buffer, size_t size) {
  return std::visit(
      [&](const auto& r) -> size_t {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, HostRecord>)
          return PackHost(r, buffer, size);
        else if constexpr (std::is_same_v<R, ServiceRecord>)
          return PackService(r, buffer, size);
        else
          return PackProtocol(r, buffer, size);
      },
      w.record);
}

// Returns 0 only for failures known at once: Enter(), the window or the buffer. A missing answer
// still gets a handle, and not_found travels in the notice as its error.
template <class Record>
HANDLE Start(HWND hwnd, u_int message, char* buffer, int size, std::optional<Record> answer, int not_found) {
  if (!Enter()) return 0;
  if (!IsWindow(hwnd)) return Fail(WSAEINVAL), HANDLE(0);
  // A size of 0 is accepted; the shortage is reported in the notice.
  if (!buffer || size < 0) return Fail(WSAEFAULT), HANDLE(0);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Lookup w{0, GetWindowTask(hwnd), core::CurrentTask(), hwnd, static_cast<UINT>(message), buffer, size, 0, Record{}};
  if (answer)
    w.record = std::move(*answer);
  else
    w.error = not_found;
  w.handle = NewHandle();
  L().waiting.push_back(std::move(w));
  HANDLE handle = L().waiting.back().handle;
  // The window's task may already be asleep in a wait that began before this lookup was queued.
  // The current task is running and finds it at its next wait.
  if (L().waiting.back().task != core::CurrentTask()) core::WakeTask(L().waiting.back().task);
  return handle;
}

}  // namespace

bool LookupsWaiting(HTASK task) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  for (const Lookup& w : L().waiting)
    if (w.task == task) return true;
  return false;
}

void PostLookups(HTASK task) {
  // Filled under the lock but posted after it is released.
  std::vector<Notice> notices;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    auto& waiting = L().waiting;
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (it->task != task) {
        ++it;
        continue;
      }
      int error = it->error;
      size_t length = 0;
      if (!error) {
        length = Pack(*it, it->buffer, static_cast<size_t>(it->size));
        // The cast cannot turn a negative size into a huge one, as Start refuses those.
        if (length > static_cast<size_t>(it->size)) error = WSAENOBUFS;
      }
      // The length shares the reply with the error and has 16 bits, so 70000 is reported as 65535.
      // A failed lookup reports length 0.
      notices.push_back({it->hwnd, it->message, it->handle,
                         WSAMAKEASYNCREPLY(static_cast<WORD>(std::min<size_t>(length, 0xFFFF)), error)});
      L().done.push_back(it->handle);
      // Once 64 newer handles have been posted, cancelling an old one gives WSAEINVAL instead of
      // WSAEALREADY.
      if (L().done.size() > 64) L().done.pop_front();
      it = waiting.erase(it);
    }
  }
  PostNotices(notices);
}

// Either role is enough: the task owns the window or asked for the lookup. The handle counter is
// not reset, even for task 0.
void ForgetLookupsOf(HTASK task) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto& waiting = L().waiting;
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                               [task](const Lookup& w) { return task == 0 || w.task == task || w.caller == task; }),
                waiting.end());
  if (task == 0) L().done.clear();
}

// Lookups that other tasks started for this task's windows stay queued.
void ForgetLookupsStartedBy(HTASK task) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto& waiting = L().waiting;
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [task](const Lookup& w) { return w.caller == task; }),
                waiting.end());
}

}  // namespace win16::winsock

using namespace win16::winsock;

namespace {

// A string_view must not be built from a null pointer, so a missing protocol becomes an empty
// view.
std::string_view Text(const char* p) { return p ? std::string_view(p) : std::string_view(); }

}  // namespace

HANDLE WSAAsyncGetHostByName(HWND hWnd, u_int wMsg, const char* name, char* buf, int buflen) {
  // Tested here because the lookup in the next line runs before Start's own checks. Enter() goes
  // first, so its failure takes precedence over WSAEFAULT.
  if (!name) return Enter() ? (Fail(WSAEFAULT), HANDLE(0)) : HANDLE(0);
  return Start(hWnd, wMsg, buf, buflen, LookupHostName(name), WSAHOST_NOT_FOUND);
}

HANDLE WSAAsyncGetHostByAddr(HWND hWnd, u_int wMsg, const char* addr, int len, int type, char* buf, int buflen) {
  if (!Enter()) return 0;
  if (!addr || len < 4) return Fail(WSAEFAULT), HANDLE(0);
  if (type != AF_INET) return Fail(WSAEAFNOSUPPORT), HANDLE(0);
  uint32_t address;
  // Copied bytewise, so addr needs no alignment; the address stays in network order.
  std::memcpy(&address, addr, 4);
  return Start(hWnd, wMsg, buf, buflen, LookupHostAddress(address), WSAHOST_NOT_FOUND);
}

HANDLE WSAAsyncGetServByName(HWND hWnd, u_int wMsg, const char* name, const char* proto, char* buf, int buflen) {
  if (!name) return Enter() ? (Fail(WSAEFAULT), HANDLE(0)) : HANDLE(0);
  return Start(hWnd, wMsg, buf, buflen, LookupServiceName(name, Text(proto)), WSANO_DATA);
}

HANDLE WSAAsyncGetServByPort(HWND hWnd, u_int wMsg, int port, const char* proto, char* buf, int buflen) {
  // The port arrives in network order: on a little-endian machine port 80 comes as 0x5000 and is
  // swapped back to 80.
  return Start(hWnd, wMsg, buf, buflen, LookupServicePort(ntohs(static_cast<u_short>(port)), Text(proto)), WSANO_DATA);
}

HANDLE WSAAsyncGetProtoByName(HWND hWnd, u_int wMsg, const char* name, char* buf, int buflen) {
  if (!name) return Enter() ? (Fail(WSAEFAULT), HANDLE(0)) : HANDLE(0);
  return Start(hWnd, wMsg, buf, buflen, LookupProtocolName(name), WSANO_DATA);
}

HANDLE WSAAsyncGetProtoByNumber(HWND hWnd, u_int wMsg, int number, char* buf, int buflen) {
  return Start(hWnd, wMsg, buf, buflen, LookupProtocolNumber(number), WSANO_DATA);
}

int WSACancelAsyncRequest(HANDLE hAsyncTaskHandle) {
  if (!Enter()) return SOCKET_ERROR;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto& waiting = L().waiting;
  auto it = std::find_if(waiting.begin(), waiting.end(),
                         [hAsyncTaskHandle](const Lookup& w) { return w.handle == hAsyncTaskHandle; });
  // The waiting list is searched before done, because a reused handle can be in both; the live
  // request is then the one cancelled. Erasing it means no notice and no write to the buffer.
  if (it != waiting.end()) {
    waiting.erase(it);
    return 0;
  }
  const auto& done = L().done;
  if (std::find(done.begin(), done.end(), hAsyncTaskHandle) != done.end()) return Fail(WSAEALREADY);
  return Fail(WSAEINVAL);
}

// MOUNT EXPORT and DUMP over libnfs's RPC layer, driven here with a deadline.
#include "nfsdev/server_queries.h"

#include <nfsc/libnfs.h>
#include <nfsc/libnfs-raw.h>
#include <nfsc/libnfs-raw-mount.h>
#include <poll.h>

#include <chrono>
#include <cstddef>
#include <cstring>

namespace win16::nfsdev {
namespace {

using Clock = std::chrono::steady_clock;

// Asks a server's MOUNT service for its exports or its mount table through libnfs's asynchronous
// calls, under one deadline. Query first connects and then starts the request; libnfs reports each
// stage through a callback, which notes the outcome in a Call and, in the second stage, copies the
// list out. Run services the context until a callback sets done. Query must reset done between the
// stages, or the second Run would return at once.
struct Call {
  bool done = false;
  int status = RPC_STATUS_ERROR;
  std::vector<ExportEntry>* exports = nullptr;
  std::vector<MountEntry>* mounts = nullptr;
};

void Connected(struct rpc_context*, int status, void*, void* private_data) {
  Call* call = static_cast<Call*>(private_data);
  call->status = status;
  call->done = true;
}

// libnfs lays the decoded nodes out on 4-byte boundaries: their pointer
// fields are read byte-wise.
template <class T>
T Load(const void* node, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(node) + offset, sizeof value);
  return value;
}

std::string Text(const char* p) { return p ? p : ""; }

void ExportsAnswered(struct rpc_context*, int status, void* data, void* private_data) {
  Call* call = static_cast<Call*>(private_data);
  call->status = status;
  call->done = true;
  if (status != RPC_STATUS_SUCCESS || !data) return;
  // The data points to the list's head pointer, not to a node, hence the first load at offset 0;
  // an empty list yields null. Strings are copied because libnfs frees the decoded reply after the
  // callback.
  for (void* e = Load<void*>(data, 0); e; e = Load<void*>(e, offsetof(exportnode, ex_next))) {
    ExportEntry entry{Text(Load<char*>(e, offsetof(exportnode, ex_dir))), {}};
    for (void* g = Load<void*>(e, offsetof(exportnode, ex_groups)); g; g = Load<void*>(g, offsetof(groupnode, gr_next)))
      entry.clients.push_back(Text(Load<char*>(g, offsetof(groupnode, gr_name))));
    call->exports->push_back(entry);
  }
}

void MountsAnswered(struct rpc_context*, int status, void* data, void* private_data) {
  Call* call = static_cast<Call*>(private_data);
  call->status = status;
  call->done = true;
  if (status != RPC_STATUS_SUCCESS || !data) return;
  for (void* m = Load<void*>(data, 0); m; m = Load<void*>(m, offsetof(mountbody, ml_next)))
    call->mounts->push_back({Text(Load<char*>(m, offsetof(mountbody, ml_hostname))),
                             Text(Load<char*>(m, offsetof(mountbody, ml_directory)))});
}

// Services the context until the call is done or the deadline passes.
bool Run(rpc_context* rpc, Call* call, Clock::time_point deadline) {
  while (!call->done) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // Descriptor and events are asked for anew each round, since libnfs may change both while it
    // moves from the portmapper to the MOUNT service.
    pollfd p{rpc_get_fd(rpc), short(rpc_which_events(rpc)), 0};
    // The wait is capped at 100 ms so that libnfs is serviced regularly even when nothing arrives.
    int n = poll(&p, 1, int(std::min<long long>(left, 100)));
    if (n < 0) return false;
    if (rpc_service(rpc, n > 0 ? p.revents : 0) < 0) return call->done;
  }
  return true;
}

using Starter = int (*)(rpc_context*, rpc_cb, void*);

QueryResult Query(const std::string& host, long wait_ms, Starter start, rpc_cb answered, Call* call) {
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  rpc_context* rpc = rpc_init_context();
  if (!rpc) return QueryResult::kFailed;
  QueryResult result = QueryResult::kNoAnswer;
  // A failed connection or a passed deadline keeps kNoAnswer; kFailed is for a request that could
  // not be started or that ended with an error.
  if (rpc_connect_program_async(rpc, host.c_str(), MOUNT_PROGRAM, MOUNT_V3, &Connected, call) == 0 &&
      Run(rpc, call, deadline) && call->status == RPC_STATUS_SUCCESS) {
    call->done = false;
    call->status = RPC_STATUS_ERROR;
    if (start(rpc, answered, call) != 0)
      result = QueryResult::kFailed;
    else if (Run(rpc, call, deadline))
      result = call->status == RPC_STATUS_SUCCESS ? QueryResult::kDone : QueryResult::kFailed;
  }
  // Destroying the context can still run callbacks of pending requests, so the Call must outlive
  // it.
  rpc_destroy_context(rpc);
  return result;
}

}  // namespace

QueryResult QueryExports(const std::string& host, long wait_ms, std::vector<ExportEntry>* exports) {
  Call call;
  // Entries are appended to the caller's list, which is not cleared first.
  call.exports = exports;
  return Query(host, wait_ms, &rpc_mount3_export_async, &ExportsAnswered, &call);
}

QueryResult QueryMounts(const std::string& host, long wait_ms, std::vector<MountEntry>* mounts) {
  Call call;
  call.mounts = mounts;
  return Query(host, wait_ms, &rpc_mount3_dump_async, &MountsAnswered, &call);
}

}  // namespace win16::nfsdev

// The device's connection table; see connections.h.
#include "nfsdev/connections.h"

#include <algorithm>
#include <mutex>

#include "kernel/ansi_case.h"

namespace win16::nfsdev {
namespace {

struct Table {
  std::mutex lock;
  std::vector<Connection> connections;  // in table order
};

Table& State() {
  static Table table;
  return table;
}

// Drives before printer ports, each in name order.
bool Before(const std::string& a, const std::string& b) {
  // Relies on normalised names, where only a drive has two characters.
  bool a_drive = a.size() == 2, b_drive = b.size() == 2;
  if (a_drive != b_drive) return a_drive;
  return a < b;
}

}  // namespace

std::optional<std::string> NormalLocalName(const std::string& name) {
  std::string upper = kernel::AnsiUpperString(name);
  // Drives are tested before the colon is stripped, so "F:" passes while a bare "F" is refused.
  // "prn:" loses its colon, becomes "PRN" and then "LPT1"; "LPT0" is refused.
  if (upper.size() == 2 && upper[1] == ':' && upper[0] >= 'A' && upper[0] <= 'Z') return upper;
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  if (upper == "PRN") upper = "LPT1";
  if (upper.size() == 4 && upper.rfind("LPT", 0) == 0 && upper[3] >= '1' && upper[3] <= '9') return upper;
  return std::nullopt;
}

std::optional<Connection> FindConnection(const std::string& local) {
  std::lock_guard<std::mutex> guard(State().lock);
  for (const Connection& c : State().connections)
    if (c.local == local) return c;
  return std::nullopt;
}

void PutConnection(const Connection& connection) {
  std::lock_guard<std::mutex> guard(State().lock);
  auto& list = State().connections;
  auto it = std::find_if(list.begin(), list.end(), [&](const Connection& c) { return c.local == connection.local; });
  if (it != list.end()) {
    *it = connection;
    return;
  }
  // Inserting at the sorted place keeps the order that NextConnection depends on; a replaced entry
  // keeps its place because its name is the same.
  list.insert(std::upper_bound(list.begin(), list.end(), connection,
                               [](const Connection& a, const Connection& b) { return Before(a.local, b.local); }),
              connection);
}

std::optional<Connection> TakeConnection(const std::string& local) {
  std::lock_guard<std::mutex> guard(State().lock);
  auto& list = State().connections;
  auto it = std::find_if(list.begin(), list.end(), [&](const Connection& c) { return c.local == local; });
  if (it == list.end()) return std::nullopt;
  // Copied before erase destroys the entry; the copy also keeps a reference to the drive for the
  // caller.
  Connection c = *it;
  list.erase(it);
  return c;
}

std::optional<Connection> NextConnection(const std::string& local) {
  std::lock_guard<std::mutex> guard(State().lock);
  // The name given need not be in the table: with "F:" and "LPT1" present, "G:" gives "LPT1". An
  // enumeration therefore survives the removal of the entry it stopped at.
  for (const Connection& c : State().connections)
    if (local.empty() || Before(local, c.local)) return c;
  return std::nullopt;
}

std::vector<Connection> AllConnections() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().connections;
}

// Sets the flag in place under the lock, so a connection removed in the meantime is not put back,
// as storing an older copy would do. False means that no such connection exists.
bool MarkRedirected(const std::string& local, bool redirected) {
  std::lock_guard<std::mutex> guard(State().lock);
  for (Connection& c : State().connections) {
    if (c.local != local) continue;
    c.redirected = redirected;
    return true;
  }
  return false;
}

void ClearConnections() {
  // Only empties the table; detaching the drives and ports from DOS is done by DisconnectAll.
  std::lock_guard<std::mutex> guard(State().lock);
  State().connections.clear();
}

}  // namespace win16::nfsdev

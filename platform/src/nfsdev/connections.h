// The NFS client device's connections: one per local device (a drive "F:"
// or a printer port "LPT1"), each with its stored request record and its
// mount, in the order drives A: to Z:, then printer ports.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nfsdev/nfs_drive.h"
#include "win/nfsdev.h"

namespace win16::nfsdev {

using Record = std::array<uint8_t, NFSREQ_SIZE>;

struct Connection {
  std::string local;  // normalised: "F:", "LPT1"
  bool printer = false;
  Record record{};    // as connected or stored, the password field cleared
  std::shared_ptr<NfsDrive> drive;
  bool redirected = false;  // recorded with DOS (5F03h)
};

// "f:" -> "F:", "lpt1:" -> "LPT1"; nothing for a name that is neither.
std::optional<std::string> NormalLocalName(const std::string& name);

// The table; every call locks it.
std::optional<Connection> FindConnection(const std::string& local);
void PutConnection(const Connection& connection);  // adds or replaces
std::optional<Connection> TakeConnection(const std::string& local);  // removes
// The connection after local in the table's order ("" = the first).
std::optional<Connection> NextConnection(const std::string& local);
std::vector<Connection> AllConnections();
bool MarkRedirected(const std::string& local, bool redirected);
void ClearConnections();

}  // namespace win16::nfsdev

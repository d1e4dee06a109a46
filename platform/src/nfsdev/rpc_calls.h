// ONC RPC NULL calls of the device's own, over the host's sockets: the
// portmapper's GETPORT, a program's NULL procedure (the ping) and the
// broadcast for hosts through the portmapper's indirect call (CALLIT).
// Addresses are IPv4 in network order; waits are in real milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace win16::nfsdev {

constexpr uint32_t kPortmapProgram = 100000;
constexpr uint32_t kNfsProgram = 100003;
constexpr uint32_t kMountProgram = 100005;
constexpr uint16_t kPortmapPort = 111;
constexpr int kProtocolUdp = 17;
constexpr int kProtocolTcp = 6;

enum class RpcResult { kAnswered, kNoAnswer, kNotRegistered, kRefused };

// The port of program/version over the protocol (0 when not registered).
RpcResult GetPort(uint32_t address, uint32_t program, uint32_t version, int protocol, long wait_ms, uint16_t* port);
// A call of the procedure without arguments (the NULL procedure 0): through
// the portmapper to the program's port; an answer of any accepted kind counts.
RpcResult Ping(uint32_t address, uint32_t program, uint32_t version, uint32_t procedure, int protocol, long wait_ms);
// The hosts that answer program/version/procedure through the portmapper's
// indirect call sent to each broadcast address, collected for wait_ms.
std::vector<uint32_t> Broadcast(const std::vector<uint32_t>& broadcast_addresses, uint32_t program, uint32_t version,
                                uint32_t procedure, long wait_ms);

// Where the layer sends broadcasts: WIN16.INI [winsock] broadcast (by
// default 127.255.255.255), never a real network.
std::vector<uint32_t> LayerBroadcastAddresses();

}  // namespace win16::nfsdev

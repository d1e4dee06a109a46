// The layer's broadcast addresses for the device's host discovery.
#include "nfsdev/rpc_calls.h"
#include "winsock/state.h"

namespace win16::nfsdev {

std::vector<uint32_t> LayerBroadcastAddresses() { return winsock::BroadcastTargets(); }

}  // namespace win16::nfsdev

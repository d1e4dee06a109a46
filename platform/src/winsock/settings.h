// Settings from WIN16.INI [winsock]: the port map, broadcast targets and
// the description text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win16::winsock {

// Settings from WIN16.INI [winsock], read when a task starts Windows Sockets.
void LoadSettings();
uint16_t MapPort(uint16_t program_port);   // the host port for bind and connect
std::vector<uint32_t> BroadcastTargets();  // network order
std::string Description();

}  // namespace win16::winsock

// Host, service and protocol entries as plain records, and their packing
// into a caller's buffer as the hostent/servent/protoent that Windows Sockets
// hands out (the structure first, then its pointer arrays and strings, all
// inside the buffer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::winsock {

struct HostRecord {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<uint32_t> addresses;  // network order
};

struct ServiceRecord {
  std::string name;
  std::vector<std::string> aliases;
  uint16_t port = 0;  // host order
  std::string protocol;
};

struct ProtocolRecord {
  std::string name;
  std::vector<std::string> aliases;
  int number = 0;
};

// Each returns the bytes the entry needs in buffer; it writes the entry only
// when that many fit.
size_t PackHost(const HostRecord& r, char* buffer, size_t size);
size_t PackService(const ServiceRecord& r, char* buffer, size_t size);
size_t PackProtocol(const ProtocolRecord& r, char* buffer, size_t size);

// The resolver: dotted addresses, WIN16.INI [resolver], the host's /etc/hosts.
std::optional<HostRecord> LookupHostName(std::string_view name);
std::optional<HostRecord> LookupHostAddress(uint32_t address);
// The layer's own table of well-known services and protocols.
std::optional<ServiceRecord> LookupServiceName(std::string_view name, std::string_view protocol);
std::optional<ServiceRecord> LookupServicePort(uint16_t port, std::string_view protocol);
std::optional<ProtocolRecord> LookupProtocolName(std::string_view name);
std::optional<ProtocolRecord> LookupProtocolNumber(int number);

}  // namespace win16::winsock

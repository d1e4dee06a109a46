// The well-known services and protocols the layer knows by name.
#include <array>
#include <cctype>

#include "winsock/records.h"

namespace win16::winsock {
namespace {

// One row per pair of service and protocol, so a service offered over both tcp and udp takes two
// rows. The port is in host order.
struct Service {
  const char* name;
  const char* alias;  // nullptr: none
  uint16_t port;
  const char* protocol;
};

// Row order decides when the caller names no protocol: port 514 then gives "shell" over tcp, not
// "syslog" over udp. The array size must match the rows, since a spare row would have a null name,
// which Same cannot take.
constexpr std::array<Service, 26> kServices{{
    {"echo", nullptr, 7, "tcp"},         {"echo", nullptr, 7, "udp"},
    {"discard", "sink", 9, "tcp"},       {"daytime", nullptr, 13, "tcp"},
    {"ftp-data", nullptr, 20, "tcp"},    {"ftp", nullptr, 21, "tcp"},
    {"telnet", nullptr, 23, "tcp"},      {"smtp", "mail", 25, "tcp"},
    {"time", "timserver", 37, "tcp"},    {"time", "timserver", 37, "udp"},
    {"nameserver", "name", 42, "udp"},   {"domain", nullptr, 53, "tcp"},
    {"domain", nullptr, 53, "udp"},      {"tftp", nullptr, 69, "udp"},
    {"finger", nullptr, 79, "tcp"},      {"sunrpc", "portmapper", 111, "tcp"},
    {"sunrpc", "portmapper", 111, "udp"}, {"nntp", "usenet", 119, "tcp"},
    {"ntp", nullptr, 123, "udp"},        {"snmp", nullptr, 161, "udp"},
    {"exec", nullptr, 512, "tcp"},       {"login", nullptr, 513, "tcp"},
    {"shell", "cmd", 514, "tcp"},        {"syslog", nullptr, 514, "udp"},
    {"printer", "spooler", 515, "tcp"},  {"nfs", nullptr, 2049, "udp"},
}};

struct Protocol {
  const char* name;
  const char* alias;
  int number;
};

// Each alias differs from its name only in case. Same ignores case, so LookupProtocolName finds
// "TCP" by comparing names alone.
constexpr std::array<Protocol, 4> kProtocols{{
    {"ip", "IP", 0},
    {"icmp", "ICMP", 1},
    {"tcp", "TCP", 6},
    {"udp", "UDP", 17},
}};

bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Copies the row into strings the record owns. A null alias leaves the alias list empty.
ServiceRecord ToRecord(const Service& s) {
  ServiceRecord r;
  r.name = s.name;
  if (s.alias) r.aliases.push_back(s.alias);
  r.port = s.port;
  r.protocol = s.protocol;
  return r;
}

ProtocolRecord ToRecord(const Protocol& p) {
  ProtocolRecord r;
  r.name = p.name;
  if (p.alias) r.aliases.push_back(p.alias);
  r.number = p.number;
  return r;
}

}  // namespace

// An empty protocol matches any.
std::optional<ServiceRecord> LookupServiceName(std::string_view name, std::string_view protocol) {
  // An alias finds the row but the record keeps the official name: "mail" with "tcp" gives "smtp",
  // alias "mail", port 25.
  for (const Service& s : kServices)
    if ((Same(s.name, name) || (s.alias && Same(s.alias, name))) && (protocol.empty() || Same(s.protocol, protocol)))
      return ToRecord(s);
  return std::nullopt;
}

// The port is compared in host order, so a caller holding a network-order value must convert it
// first.
std::optional<ServiceRecord> LookupServicePort(uint16_t port, std::string_view protocol) {
  for (const Service& s : kServices)
    if (s.port == port && (protocol.empty() || Same(s.protocol, protocol))) return ToRecord(s);
  return std::nullopt;
}

std::optional<ProtocolRecord> LookupProtocolName(std::string_view name) {
  for (const Protocol& p : kProtocols)
    if (Same(p.name, name)) return ToRecord(p);
  return std::nullopt;
}

// Number 0 is a real entry, "ip", so a miss is told by the empty optional and not by a zero.
std::optional<ProtocolRecord> LookupProtocolNumber(int number) {
  for (const Protocol& p : kProtocols)
    if (p.number == number) return ToRecord(p);
  return std::nullopt;
}

}  // namespace win16::winsock

// Host names without DNS. A name is looked up, in this order, as a dotted
// address (which stands for itself), in the session's resolver entries, in
// the host's /etc/hosts; "localhost" and this machine's own name fall back to
// 127.0.0.1. The resolver entries are lines of WIN16.INI, for example
//   [resolver]
//   printhost=127.0.0.1
//   ftpserver=127.0.0.1,127.0.0.2
// (a name, then one or more dotted addresses separated by commas).
#include <cctype>
#include <fstream>

#include "winsock/records.h"
#include "winsock/host_socket.h"
#include "win/windows.h"
#include "win/winsock.h"

namespace win16::winsock {
namespace {

// Longer names are refused by LookupHostName, while names read from either source are cut to this
// length.
constexpr size_t kMaxName = 255;
// Caps the addresses of one resolver entry and also the aliases taken from one hosts line; what
// goes beyond it is dropped.
constexpr size_t kMaxAddresses = 35;

// Compares without regard to case. The casts to unsigned char matter because tolower is undefined
// for a negative char.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::optional<uint32_t> Dotted(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::string s(text);
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
  unsigned long a = inet_addr(s.c_str());
  if (a == INADDR_NONE && s != "255.255.255.255") return std::nullopt;
  return static_cast<uint32_t>(a);
}

std::vector<std::string> Tokens(std::string_view line, bool commas) {
  std::vector<std::string> out;
  std::string current;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || (commas && c == ',')) {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// The [resolver] entries of WIN16.INI, each a name and its addresses.
std::vector<HostRecord> ResolverEntries() {
  std::vector<HostRecord> out;
  std::vector<char> keys(8192);
  // A null key asks for the names of all keys in the section, each ended by a zero byte, and n is
  // the number of characters copied.
  int n = GetPrivateProfileString("resolver", nullptr, "", keys.data(), static_cast<int>(keys.size()), "WIN16.INI");
  for (int at = 0; at < n && keys[at];) {
    std::string key(&keys[at]);
    // Steps over the name and its zero byte: after "printhost" (9 characters) at 0, the next key
    // starts at 10.
    at += static_cast<int>(key.size()) + 1;
    char value[512];
    GetPrivateProfileString("resolver", key.c_str(), "", value, sizeof value, "WIN16.INI");
    HostRecord r;
    r.name = key.substr(0, kMaxName);
    for (const std::string& token : Tokens(value, true))
      if (auto a = Dotted(token); a && r.addresses.size() < kMaxAddresses) r.addresses.push_back(*a);
    // An entry without one valid address is left out, so its name can still be found in the later
    // sources.
    if (!r.addresses.empty()) out.push_back(std::move(r));
  }
  return out;
}

// The IPv4 lines of /etc/hosts: address, official name, aliases.
std::vector<HostRecord> HostsFile() {
  std::vector<HostRecord> out;
  std::ifstream in("/etc/hosts");
  std::string line;
  while (std::getline(in, line)) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> t = Tokens(line, false);
    if (t.size() < 2) continue;
    auto a = Dotted(t[0]);
    // Lines for IPv6, such as "::1 localhost", end here because Dotted refuses the colon.
    if (!a) continue;
    HostRecord r;
    r.name = t[1].substr(0, kMaxName);
    for (size_t i = 2; i < t.size() && r.aliases.size() < kMaxAddresses; ++i) r.aliases.push_back(t[i].substr(0, kMaxName));
    r.addresses.push_back(*a);
    out.push_back(std::move(r));
  }
  return out;
}

bool Names(const HostRecord& r, std::string_view name) {
  if (SameName(r.name, name)) return true;
  for (const std::string& a : r.aliases)
    if (SameName(a, name)) return true;
  return false;
}

std::string OwnName() {
  char name[256];
  return host::HostName(name, sizeof name) == 0 ? std::string(name) : std::string();
}

HostRecord Loopback(std::string name) {
  HostRecord r;
  r.name = std::move(name);
  r.addresses.push_back(htonl(INADDR_LOOPBACK));
  return r;
}

}  // namespace

// Both sources are read afresh on each call that gets that far, so edits to them count at once.
// The first record that matches wins; addresses from several hosts lines with the same name are
// not merged.
std::optional<HostRecord> LookupHostName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName) return std::nullopt;
  if (auto a = Dotted(name)) {
    HostRecord r;
    r.name = std::string(name);
    r.addresses.push_back(*a);
    return r;
  }
  for (HostRecord& r : ResolverEntries())
    if (Names(r, name)) return std::move(r);
  for (HostRecord& r : HostsFile())
    if (Names(r, name)) return std::move(r);
  if (SameName(name, "localhost")) return Loopback("localhost");
  if (std::string own = OwnName(); !own.empty() && SameName(name, own)) return Loopback(own);
  return std::nullopt;
}

std::optional<HostRecord> LookupHostAddress(uint32_t address) {
  auto with = [address](HostRecord r) {
    r.addresses.assign(1, address);
    return r;
  };
  for (HostRecord& r : ResolverEntries())
    for (uint32_t a : r.addresses)
      if (a == address) return with(std::move(r));
  // HostsFile puts exactly one address in each record, so front() exists and is the only one to
  // compare.
  for (HostRecord& r : HostsFile())
    if (r.addresses.front() == address) return with(std::move(r));
  if (address == htonl(INADDR_LOOPBACK)) return Loopback("localhost");
  return std::nullopt;
}

}  // namespace win16::winsock

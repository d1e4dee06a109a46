// The layer's Windows Sockets settings in C:\WINDOWS\WIN16.INI, section
// [winsock]:
//   description=...                 the text WSAStartup reports in szDescription
//   portmap=21:2121,515:5515        well-known ports moved for bind and connect
//   broadcast=127.255.255.255,...   where a broadcast datagram really goes
// They are read again whenever a task starts Windows Sockets.
#include <charconv>
#include <string_view>
#include <utility>

#include "winsock/state.h"

namespace win16::winsock {
namespace {

constexpr const char* kDefaultDescription = "Win16 Sockets 1.1 over the host's TCP/IP";
constexpr uint32_t kLoopbackBroadcast = 0xFFFFFF7Fu;  // 127.255.255.255 in network order

struct Settings {
  std::string description = kDefaultDescription;
  std::vector<std::pair<uint16_t, uint16_t>> port_map;
  std::vector<uint32_t> broadcast{kLoopbackBroadcast};
};

Settings& S() {
  static Settings settings;
  return settings;
}

std::string Read(const char* key, const char* fallback) {
  char buffer[512];
  GetPrivateProfileString("winsock", key, fallback, buffer, sizeof buffer, "WIN16.INI");
  return buffer;
}

// Splits a comma-separated list, trimming blanks.
std::vector<std::string_view> Items(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

bool ParsePort(std::string_view text, uint16_t* port) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

void LoadSettings() {
  Settings fresh;
  std::string description = Read("description", kDefaultDescription);
  if (!description.empty()) fresh.description = description.substr(0, WSADESCRIPTION_LEN);

  std::string map = Read("portmap", "");
  for (std::string_view item : Items(map)) {
    size_t colon = item.find(':');
    uint16_t from, to;
    // A malformed pair is skipped; the rest of the map still holds.
    if (colon == std::string_view::npos || !ParsePort(item.substr(0, colon), &from) ||
        !ParsePort(item.substr(colon + 1), &to))
      continue;
    fresh.port_map.emplace_back(from, to);
  }

  std::string targets = Read("broadcast", "");
  std::vector<uint32_t> list;
  for (std::string_view item : Items(targets)) {
    std::string text(item);
    unsigned long address = inet_addr(text.c_str());
    if (address != INADDR_NONE) list.push_back(static_cast<uint32_t>(address));
  }
  if (!list.empty()) fresh.broadcast = list;

  std::lock_guard<std::recursive_mutex> guard(Lock());
  S() = std::move(fresh);
}

uint16_t MapPort(uint16_t program_port) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  for (auto [from, to] : S().port_map)
    if (from == program_port) return to;
  return program_port;
}

std::vector<uint32_t> BroadcastTargets() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return S().broadcast;
}

std::string Description() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return S().description;
}

}  // namespace win16::winsock

// WIN16.INI [nfsdev]; see settings.h.
#include "nfsdev/settings.h"

#include <charconv>
#include <string_view>

#include "core/core.h"
#include "win/kernel.h"

namespace win16::nfsdev {
namespace {

constexpr const char* kSection = "nfsdev";

// A missing key gives an empty string; a value is cut at 255 characters to fit the buffer.
std::string Text(const char* key) {
  char value[256] = "";
  GetPrivateProfileString(kSection, key, "", value, sizeof value, "WIN16.INI");
  return value;
}

long Number(const char* key, long fallback, long low, long high) {
  std::string text = Text(key);
  long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text and lie in range, or the fallback stands. Nothing is
  // clamped: Timeout=700000 or Timeout=50ms both give 5000.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < low || n > high) return fallback;
  return n;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view word = rest.substr(0, comma);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    // Blank words are dropped, so "lp, ,laser" gives lp and laser.
    if (!word.empty()) words.emplace_back(word);
    // Without this break, npos + 1 would wrap to 0, remove nothing and loop for ever.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return words;
}

}  // namespace

Settings ReadSettings() {
  Settings s;
  s.timeout_ms = Number("Timeout", s.timeout_ms, 1, 600000);
  s.broadcast_wait_ms = Number("BroadcastWait", s.broadcast_wait_ms, 1, 60000);
  // The fallback -1 lies outside the accepted range, so it can only mean that no valid id was
  // given.
  s.user_id = Number("UserId", -1, 0, 0x7FFFFFFF);
  s.group_id = Number("GroupId", -1, 0, 0x7FFFFFFF);
  for (const std::string& w : Words(Text("Groups"))) {
    uint32_t id = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), id);
    // A malformed id is skipped alone: "100,x,200" keeps 100 and 200.
    if (ec == std::errc() && end == w.data() + w.size()) s.groups.push_back(id);
  }
  s.printers = Words(Text("Printers"));
  return s;
}

long RealTimeoutMs(long session_ms) {
  long real = core::RealFromSession(session_ms);
  // A short session time may convert to 0 real milliseconds, so the result is held to at least 1.
  return real < 1 ? 1 : real;
}

}  // namespace win16::nfsdev

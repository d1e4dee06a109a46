// Packing entries into a caller's buffer. The entry itself always starts the
// buffer, where the caller looks for it; the pointer arrays after it are
// aligned to the buffer's real address, and every store is a bounded copy,
// so a buffer at any address works.
#include <cstring>

#include "winsock/records.h"
#include "win/winsock.h"

namespace win16::winsock {
namespace {

// Lays out pieces in a buffer, first measuring, then (when it fits) writing.
class Layout {
 public:
  Layout(char* buffer, size_t size) : buffer_(buffer), size_(size) {}
  // Returns an offset from the buffer's start, padded so that the real address is a multiple of
  // align, which must be a power of two. With the buffer at 0x1002, 32 bytes used and align 8,
  // address 0x1022 rounds up to 0x1028 and the offset is 38.
  size_t Reserve(size_t bytes, size_t align) {
    uintptr_t at = reinterpret_cast<uintptr_t>(buffer_) + used_;
    uintptr_t aligned = (at + align - 1) & ~(uintptr_t(align) - 1);
    size_t offset = used_ + (aligned - at);
    // Counts on past the buffer's end, so the total is the full size needed even when the entry
    // does not fit.
    used_ = offset + bytes;
    return offset;
  }
  size_t used() const { return used_; }
  // A null buffer can be measured but never fits, which keeps the writing steps away from it.
  bool fits() const { return buffer_ && used_ <= size_; }
  char* at(size_t offset) const { return buffer_ + offset; }
  // Checks no bounds itself: everything must be reserved and fits() must hold before the first
  // Put.
  void Put(size_t offset, const void* data, size_t bytes) const { std::memcpy(buffer_ + offset, data, bytes); }
  void PutPointer(size_t offset, const void* p) const { Put(offset, &p, sizeof p); }

 private:
  char* buffer_;
  size_t size_;
  size_t used_ = 0;
};

// The strings and a NULL-ended pointer array of the aliases.
struct Strings {
  // One offset per alias, in the order of the record's list; WriteAliases pairs them by index.
  std::vector<size_t> alias_offsets;
  size_t array_offset = 0;
};

Strings ReserveAliases(Layout& l, const std::vector<std::string>& aliases) {
  Strings s;
  // One slot more than there are aliases, for the closing NULL: two aliases take 24 bytes with
  // 8-byte pointers.
  s.array_offset = l.Reserve((aliases.size() + 1) * sizeof(char*), alignof(char*));
  return s;
}

void ReserveAliasTexts(Layout& l, const std::vector<std::string>& aliases, Strings& s) {
  for (const std::string& a : aliases) s.alias_offsets.push_back(l.Reserve(a.size() + 1, 1));
}

void WriteAliases(const Layout& l, const std::vector<std::string>& aliases, const Strings& s) {
  for (size_t i = 0; i < aliases.size(); ++i) {
    l.Put(s.alias_offsets[i], aliases[i].c_str(), aliases[i].size() + 1);
    l.PutPointer(s.array_offset + i * sizeof(char*), l.at(s.alias_offsets[i]));
  }
  // With no aliases this is the only slot, so the caller gets an empty list rather than a null
  // one.
  l.PutPointer(s.array_offset + aliases.size() * sizeof(char*), nullptr);
}

}  // namespace

// Returns the bytes needed. A result above size means nothing was written, which HostResult relies
// on to drop entries and try again.
size_t PackHost(const HostRecord& r, char* buffer, size_t size) {
  Layout l(buffer, size);
  // Alignment 1 keeps the entry at offset 0 at any address; a stricter one could put padding in
  // front of it.
  size_t entry = l.Reserve(sizeof(hostent), 1);
  Strings aliases = ReserveAliases(l, r.aliases);
  size_t address_array = l.Reserve((r.addresses.size() + 1) * sizeof(char*), alignof(char*));
  size_t addresses = l.Reserve(r.addresses.size() * 4, 4);
  size_t name = l.Reserve(r.name.size() + 1, 1);
  ReserveAliasTexts(l, r.aliases, aliases);
  if (!l.fits()) return l.used();

  l.Put(name, r.name.c_str(), r.name.size() + 1);
  WriteAliases(l, r.aliases, aliases);
  for (size_t i = 0; i < r.addresses.size(); ++i) {
    // Copied without swapping bytes, so the record must already hold addresses in network order.
    l.Put(addresses + i * 4, &r.addresses[i], 4);
    l.PutPointer(address_array + i * sizeof(char*), l.at(addresses + i * 4));
  }
  l.PutPointer(address_array + r.addresses.size() * sizeof(char*), nullptr);
  hostent h{};
  h.h_name = l.at(name);
  h.h_aliases = reinterpret_cast<char**>(l.at(aliases.array_offset));
  h.h_addrtype = AF_INET;
  h.h_length = 4;
  h.h_addr_list = reinterpret_cast<char**>(l.at(address_array));
  // Built as a local and copied in, since the buffer may not be aligned for a hostent. Its
  // pointers lead into this buffer, so the packed bytes cannot simply be moved elsewhere.
  l.Put(entry, &h, sizeof h);
  return l.used();
}

size_t PackService(const ServiceRecord& r, char* buffer, size_t size) {
  Layout l(buffer, size);
  size_t entry = l.Reserve(sizeof(servent), 1);
  Strings aliases = ReserveAliases(l, r.aliases);
  size_t name = l.Reserve(r.name.size() + 1, 1);
  size_t protocol = l.Reserve(r.protocol.size() + 1, 1);
  ReserveAliasTexts(l, r.aliases, aliases);
  // As in PackHost, all space is reserved before this test and all writing comes after it.
  if (!l.fits()) return l.used();

  l.Put(name, r.name.c_str(), r.name.size() + 1);
  l.Put(protocol, r.protocol.c_str(), r.protocol.size() + 1);
  WriteAliases(l, r.aliases, aliases);
  servent s{};
  s.s_name = l.at(name);
  s.s_aliases = reinterpret_cast<char**>(l.at(aliases.array_offset));
  // The record keeps the port in host order, while s_port is in network order: port 80 is stored
  // as the bytes 00 50.
  s.s_port = static_cast<short>(htons(r.port));
  s.s_proto = l.at(protocol);
  l.Put(entry, &s, sizeof s);
  return l.used();
}

size_t PackProtocol(const ProtocolRecord& r, char* buffer, size_t size) {
  Layout l(buffer, size);
  size_t entry = l.Reserve(sizeof(protoent), 1);
  Strings aliases = ReserveAliases(l, r.aliases);
  size_t name = l.Reserve(r.name.size() + 1, 1);
  ReserveAliasTexts(l, r.aliases, aliases);
  if (!l.fits()) return l.used();

  l.Put(name, r.name.c_str(), r.name.size() + 1);
  WriteAliases(l, r.aliases, aliases);
  protoent p{};
  p.p_name = l.at(name);
  p.p_aliases = reinterpret_cast<char**>(l.at(aliases.array_offset));
  // Unlike a port, the protocol number stays in host order.
  p.p_proto = static_cast<short>(r.number);
  l.Put(entry, &p, sizeof p);
  return l.used();
}

}  // namespace win16::winsock

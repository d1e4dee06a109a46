// The blocking database calls: gethostbyname and friends answer from the
// resolver and the service table into the task's own static buffers, as
// Windows Sockets does (valid until the task's next such call).
#include <cstring>

#include "winsock/records.h"
#include "winsock/state.h"

using namespace win16::winsock;

namespace {

// Packs a host entry into the task's static buffer, leaving out aliases and
// then extra addresses until it fits.
hostent* HostResult(HostRecord r) {
  TaskSockets& ts = ThisTask();
  while (PackHost(r, ts.host_buffer, sizeof ts.host_buffer) > sizeof ts.host_buffer) {
    if (!r.aliases.empty())
      r.aliases.pop_back();
    else if (r.addresses.size() > 1)
      r.addresses.pop_back();
    else
      return nullptr;
  }
  return reinterpret_cast<hostent*>(ts.host_buffer);
}

template <class Record>
Record Trimmed(Record r, size_t size, size_t (*pack)(const Record&, char*, size_t), char* buffer) {
  while (pack(r, buffer, size) > size && !r.aliases.empty()) r.aliases.pop_back();
  return r;
}

std::string_view Text(const char* p) { return p ? std::string_view(p) : std::string_view(); }

// Packs a service or protocol entry into one of the task's static buffers,
// leaving out aliases until it fits. Called with the lock held.
template <class Entry, class Record, size_t N>
Entry* PackedResult(std::optional<Record> r, char (&buffer)[N], size_t (*pack)(const Record&, char*, size_t)) {
  if (!r) {
    Fail(WSANO_DATA);
    return nullptr;
  }
  Record fit = Trimmed(std::move(*r), N, pack, buffer);
  if (pack(fit, buffer, N) > N) {
    Fail(WSANO_RECOVERY);
    return nullptr;
  }
  return reinterpret_cast<Entry*>(buffer);
}

// The answer of gethostbyname and gethostbyaddr from what the resolver found.
hostent* HostAnswer(std::optional<HostRecord> r) {
  if (!r) {
    Fail(WSAHOST_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  hostent* h = HostResult(std::move(*r));
  if (!h) Fail(WSANO_RECOVERY);
  return h;
}

servent* ServiceResult(std::optional<ServiceRecord> r) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return PackedResult<servent>(std::move(r), ThisTask().serv_buffer, PackService);
}

protoent* ProtocolResult(std::optional<ProtocolRecord> r) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return PackedResult<protoent>(std::move(r), ThisTask().proto_buffer, PackProtocol);
}

}  // namespace

hostent* gethostbyname(const char* name) {
  if (!Enter()) return nullptr;
  if (!name) {
    Fail(WSAEFAULT);
    return nullptr;
  }
  return HostAnswer(LookupHostName(name));
}

hostent* gethostbyaddr(const char* addr, int len, int type) {
  if (!Enter()) return nullptr;
  if (!addr || len < 4) {
    Fail(WSAEFAULT);
    return nullptr;
  }
  if (type != AF_INET) {
    Fail(WSAEAFNOSUPPORT);
    return nullptr;
  }
  uint32_t address;
  std::memcpy(&address, addr, 4);
  return HostAnswer(LookupHostAddress(address));
}

int gethostname(char* name, int namelen) {
  if (!Enter()) return SOCKET_ERROR;
  if (!name || namelen <= 0) return Fail(WSAEFAULT);
  char buffer[256];
  if (win16::host::HostName(buffer, sizeof buffer) < 0) return Fail(WSAENETDOWN);
  size_t n = std::strlen(buffer);
  if (n + 1 > static_cast<size_t>(namelen)) return Fail(WSAEFAULT);
  std::memcpy(name, buffer, n + 1);
  return 0;
}

servent* getservbyname(const char* name, const char* proto) {
  if (!Enter()) return nullptr;
  if (!name) {
    Fail(WSAEFAULT);
    return nullptr;
  }
  return ServiceResult(LookupServiceName(name, Text(proto)));
}

servent* getservbyport(int port, const char* proto) {
  if (!Enter()) return nullptr;
  return ServiceResult(LookupServicePort(ntohs(static_cast<u_short>(port)), Text(proto)));
}

protoent* getprotobyname(const char* name) {
  if (!Enter()) return nullptr;
  if (!name) {
    Fail(WSAEFAULT);
    return nullptr;
  }
  return ProtocolResult(LookupProtocolName(name));
}

protoent* getprotobynumber(int proto) {
  if (!Enter()) return nullptr;
  return ProtocolResult(LookupProtocolNumber(proto));
}

// The device's functions: connections (1, 6, 7, 9), start-up (5), what a
// server tells (17, 18, 19, 23, 25, 26) and RPC calls (31, 32).
#include "nfsdev/functions.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "dos/drive_backend.h"
#include "dos/paths.h"
#include "nfsdev/connections.h"
#include "nfsdev/rpc_calls.h"
#include "nfsdev/server_queries.h"
#include "nfsdev/settings.h"
#include "win/vmm.h"

namespace win16::nfsdev {
namespace {

// Result codes of CallFunction, which the entry point hands to the client in AX; their values are
// part of the interface.
constexpr WORD kSuccess = 0x00;
constexpr WORD kNotSupported = 0x01;
constexpr WORD kNetError = 0x02;
constexpr WORD kMoreData = 0x03;
constexpr WORD kBadPointer = 0x04;
constexpr WORD kBadValue = 0x05;
constexpr WORD kAccessDenied = 0x07;
constexpr WORD kBadUser = 0x0A;
constexpr WORD kNotConnected = 0x30;
constexpr WORD kBadNetName = 0x32;
constexpr WORD kBadLocalName = 0x33;
constexpr WORD kAlreadyConnected = 0x34;

WORD Word(const uint8_t* p) { return WORD(p[0] | p[1] << 8); }
// The top byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
DWORD Dword(const uint8_t* p) { return DWORD(p[0] | p[1] << 8 | p[2] << 16 | DWORD(p[3]) << 24); }
void PutWord(uint8_t* p, WORD v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void PutDword(uint8_t* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// A NUL-terminated text of a fixed field; nothing when it has no NUL.
std::optional<std::string> Field(const uint8_t* p, size_t size) {
  // The search stops at the field's end, so an unterminated field is never read beyond it. An
  // empty field gives an empty string, which differs from nothing.
  const void* nul = std::memchr(p, 0, size);
  if (!nul) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(nul) - p);
}

// The bytes of an address in network order, as they lie in memory.
std::string Dotted(DWORD network_order) {
  uint8_t b[4];
  std::memcpy(b, &network_order, 4);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

// "\\host\export\dir" -> host "host", path "/export/dir"; the printer form
// "\\host\/lp" gives "/lp".
bool SplitNetworkPath(const std::string& path, std::string* host, std::string* remote) {
  // The shortest form accepted has five characters: two backslashes, one for the host, a separator
  // and one for the path.
  if (path.size() < 5 || path[0] != '\\' || path[1] != '\\') return false;
  size_t slash = path.find('\\', 2);
  if (slash == std::string::npos || slash == 2) return false;
  *host = path.substr(2, slash - 2);
  // In the printer form the rest already begins with a slash, so none is added below. Trailing
  // slashes go, but a lone "/" stays, which lets the root be named as an export.
  std::string rest = path.substr(slash + 1);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
  if (rest.empty()) return false;
  *remote = rest[0] == '/' ? rest : "/" + rest;
  // The export is named as the server names it: no climbing out of it.
  for (size_t at = 0; at != std::string::npos; at = remote->find('/', at + 1)) {
    // Each part between slashes is compared as a whole: "/a/../b" is refused at its second part,
    // while "/a/..b" passes.
    size_t end = remote->find('/', at + 1);
    if (remote->compare(at + 1, end == std::string::npos ? std::string::npos : end - at - 1, "..") == 0) return false;
  }
  return true;
}

// State of the enumeration between calls of function 9. Its lock is separate from the connection
// table's lock.
struct DeviceState {
  std::mutex lock;
  std::string last_listed;  // the local name function 9 gave last
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// Needs a normalised local name: the letter becomes a drive number, 0 for A:, while a port is
// attached by its name. StopServing must mirror this choice.
void Serve(const Connection& c) {
  if (c.printer) dos::AttachPortBackend(c.local, AsBackend(c.drive));
  else dos::AttachDriveBackend(c.local[0] - 'A', AsBackend(c.drive));
}

void StopServing(const Connection& c) {
  if (c.printer) dos::DetachPortBackend(c.local);
  else dos::DetachDriveBackend(c.local[0] - 'A');
}

// ---- 1: connect ----------------------------------------------------------------
WORD Connect(uint8_t* block) {
  // The fields are copied out and checked before anything changes. A new connection enters the
  // table only after its mount has succeeded, so an early error return leaves the table as it was.
  std::optional<std::string> local_text = Field(block + NFSREQ_LOCAL, NFSREQ_LOCAL_SIZE);
  std::optional<std::string> path = Field(block + NFSREQ_PATH, NFSREQ_PATH_SIZE);
  std::optional<std::string> user = Field(block + NFSREQ_USER, NFSREQ_USER_SIZE);
  std::optional<std::string> password = Field(block + NFSREQ_PASSWORD, NFSREQ_PASSWORD_SIZE);
  if (!local_text) return kBadLocalName;
  if (!path) return kBadNetName;
  if (!user || !password) return kBadValue;
  std::optional<std::string> local = NormalLocalName(*local_text);
  if (!local) return kBadLocalName;
  bool printer = local->size() != 2;
  // A letter of the layer's own drive table is a local drive, not ours to take.
  if (!printer && dos::DriveInfo((*local)[0] - 'A')) return kBadLocalName;
  // Only a type that contradicts the local name is refused; any other value passes, and the stored
  // record gets 3 or 4 according to the name.
  if ((block[NFSREQ_TYPE] == 3 && !printer) || (block[NFSREQ_TYPE] == 4 && printer)) return kBadLocalName;

  Record record;
  std::memcpy(record.data(), block, NFSREQ_SIZE);
  std::memset(record.data() + NFSREQ_PASSWORD, 0, NFSREQ_PASSWORD_SIZE);  // never kept
  record[NFSREQ_TYPE] = printer ? 3 : 4;
  // Looked up before the path is split or a mount tried, so storing a record again needs no
  // server. Only the record changes: the drive and the redirected flag stay. The paths are
  // compared exactly, so a difference in case counts as another path and gives kAlreadyConnected.
  if (std::optional<Connection> existing = FindConnection(*local)) {
    // The same path again stores the record (a printer's job fields).
    if (Field(existing->record.data() + NFSREQ_PATH, NFSREQ_PATH_SIZE).value_or("") == *path) {
      existing->record = record;
      PutConnection(*existing);
      return kSuccess;
    }
    return kAlreadyConnected;
  }
  std::string host, remote;
  if (!SplitNetworkPath(*path, &host, &remote)) return kBadNetName;
  // The mount uses this address; the host name in the path is only checked for form. Zero and all
  // ones do not name a single host.
  DWORD address = Dword(block + NFSREQ_ADDRESS);
  if (address == 0 || address == 0xFFFFFFFF) return kBadNetName;

  Settings settings = ReadSettings();
  MountOptions options;
  options.host = Dotted(address);
  options.export_path = remote;
  options.timeout_ms = settings.timeout_ms;
  options.uid = settings.user_id;
  options.gid = settings.group_id;
  options.read_size = Word(block + NFSREQ_READ_SIZE);
  options.write_size = Word(block + NFSREQ_WRITE_SIZE);
  // A printer has no use for the mode fields of the request, so they are passed as 0.
  options.file_mode = printer ? 0 : Word(block + NFSREQ_FILE_MODE);
  options.dir_mode = printer ? 0 : Word(block + NFSREQ_DIR_MODE);
  MountFailure failure;
  std::shared_ptr<NfsDrive> drive = MountNfsDrive(options, &failure);
  // The failure value, not the returned pointer, decides. Causes without a code of their own end
  // as kNetError.
  switch (failure) {
    case MountFailure::kNone: break;
    case MountFailure::kNoAnswer: return NFSDEV_NO_ANSWER;
    case MountFailure::kBadExport: return kBadNetName;
    case MountFailure::kAccessDenied: return kAccessDenied;
    default: return kNetError;
  }
  Connection c;
  c.local = *local;
  c.printer = printer;
  c.record = record;
  c.drive = drive;
  // The entry goes into the table before DOS can reach the drive through its backend, so a served
  // device can be found there.
  PutConnection(c);
  Serve(c);
  return kSuccess;
}

// ---- 6, 7, 9: records ----------------------------------------------------------------
WORD GiveRecord(uint8_t* block, bool printers_only) {
  std::optional<std::string> text = Field(block + NFSREQ_LOCAL, NFSREQ_LOCAL_SIZE);
  std::optional<std::string> local = text ? NormalLocalName(*text) : std::nullopt;
  if (!local) return kBadLocalName;
  std::optional<Connection> c = FindConnection(*local);
  // Function 6 reports a connected drive as not connected, since it answers for printers only;
  // function 7 gives either kind.
  if (!c || (printers_only && !c->printer)) return kNotConnected;
  // Overwrites the whole block, including the local name passed in. The password field comes back
  // as zeros, as it was stored.
  std::memcpy(block, c->record.data(), NFSREQ_SIZE);
  return kSuccess;
}

// The local name in the block is the cursor: the caller passes back the record it was given. With
// A: and F: connected, the first "A:" gives A:, the second "A:" gives F:, because last_listed is
// now "A:", and "F:" then gives the end.
WORD GiveNext(uint8_t* block) {
  std::optional<std::string> text = Field(block + NFSREQ_LOCAL, NFSREQ_LOCAL_SIZE);
  std::optional<std::string> local = text ? NormalLocalName(*text) : std::nullopt;
  if (!local) return kBadLocalName;
  // Held while NextConnection takes the table's lock. Code holding the table's lock must therefore
  // not take this one, or the two could deadlock.
  std::lock_guard<std::mutex> guard(State().lock);
  // "A:" starts an enumeration, unless it is the connection just given.
  std::string after = *local == "A:" && State().last_listed != "A:" ? "" : *local;
  std::optional<Connection> next = NextConnection(after);
  std::memset(block, 0, NFSREQ_SIZE);
  if (!next) {
    // Forgetting the last name lets the next "A:" start from the beginning again.
    State().last_listed.clear();
    return kSuccess;  // type 0: the end
  }
  std::memcpy(block, next->record.data(), NFSREQ_SIZE);
  State().last_listed = next->local;
  return kSuccess;
}

// ---- 17, 18, 19: lists of strings ----------------------------------------------------
struct ListWriter {
  uint8_t* answer;
  size_t capacity;
  size_t used = 0;
  // Stays set once an entry did not fit, so a shorter one later is not added either: the answer is
  // an unbroken start of the list.
  bool full = false;
  // An entry goes in whole or not at all.
  void Entry(const std::vector<std::string>& strings) {
    size_t need = 0;
    for (const std::string& s : strings) need += s.size() + 1;
    if (full || used + need > capacity) {
      full = true;
      return;
    }
    for (const std::string& s : strings) {
      std::memcpy(answer + used, s.c_str(), s.size() + 1);
      used += s.size() + 1;
    }
  }
};

WORD HostList(DWORD function, WORD segment, WORD offset) {
  // Mapped in two steps: the fixed part first, to read the capacity, then the whole block with
  // that many answer bytes.
  uint8_t* header = Map_Flat(segment, offset, NFSLIST_ANSWER);
  if (!header) return kBadPointer;
  WORD capacity = Word(header + NFSLIST_CAPACITY);
  // The sum is made as a DWORD, since a large capacity plus the fixed part would wrap in 16 bits
  // and map too little.
  uint8_t* block = Map_Flat(segment, offset, DWORD(NFSLIST_ANSWER) + capacity);
  if (!block) return kBadPointer;
  // Set to zero before the checks, so an error return leaves an empty list and not a length from
  // the caller.
  PutWord(block + NFSLIST_LENGTH, 0);
  DWORD address = Dword(block + NFSLIST_ADDRESS);
  if (address == 0 || address == 0xFFFFFFFF) return kBadNetName;
  std::string host = Dotted(address);
  Settings settings = ReadSettings();
  long wait = RealTimeoutMs(settings.timeout_ms);
  ListWriter out{block + NFSLIST_ANSWER, capacity};
  if (function == NFSDEV_PRINTERS) {
    // No PC-NFS authentication server to ask: the device's settings.
    if (settings.printers.empty()) return kNetError;
    // An entry is four strings, the last two empty; they are written all the same so that a reader
    // can count strings.
    for (const std::string& p : settings.printers) out.Entry({p, host, "", ""});
  } else if (function == NFSDEV_EXPORTS) {
    std::vector<ExportEntry> exports;
    QueryResult r = QueryExports(host, wait, &exports);
    if (r != QueryResult::kDone) return r == QueryResult::kNoAnswer ? NFSDEV_NO_ANSWER : kNetError;
    for (const ExportEntry& e : exports) {
      std::string clients;
      // The clients become one string separated by spaces, "a b" for two. An export without
      // clients still gets an empty string, which keeps the entries in pairs.
      for (const std::string& c : e.clients) clients += (clients.empty() ? "" : " ") + c;
      out.Entry({e.directory, clients});
    }
  } else {
    std::vector<MountEntry> mounts;
    QueryResult r = QueryMounts(host, wait, &mounts);
    if (r != QueryResult::kDone) return r == QueryResult::kNoAnswer ? NFSDEV_NO_ANSWER : kNetError;
    // Reached for NFSDEV_MOUNTS, the remaining function that CallFunction sends here. The client
    // comes first, then the directory.
    for (const MountEntry& m : mounts) out.Entry({m.client, m.directory});
  }
  // used never exceeds the capacity, which is a WORD, so the cast loses nothing. With kMoreData
  // the length covers the entries that did fit.
  PutWord(block + NFSLIST_LENGTH, WORD(out.used));
  return out.full ? kMoreData : kSuccess;
}

// ---- 23, 26: ids; 25: usage -------------------------------------------------------------
WORD Ids(DWORD function, uint8_t* block) {
  // Both functions answer with the ids from the settings and differ only in what they require: a
  // connected local name, or a user, a password and a host address.
  if (function == NFSDEV_USER_IDS) {
    std::optional<std::string> text = Field(block + NFSIDS_LOCAL, NFSREQ_LOCAL_SIZE);
    std::optional<std::string> local = text ? NormalLocalName(*text) : std::nullopt;
    if (!local || !FindConnection(*local)) return kNotConnected;
  } else {
    std::optional<std::string> user = Field(block + NFSIDS_USER, 32);
    std::optional<std::string> password = Field(block + NFSIDS_PASSWORD, 32);
    if (!user || !password || user->empty() || password->empty()) return kBadUser;
    DWORD address = Dword(block + NFSIDS_ADDRESS);
    if (address == 0 || address == 0xFFFFFFFF) return kBadNetName;
  }
  Settings settings = ReadSettings();
  // Tested before the casts, which would turn -1 into 0xFFFFFFFF, and before the block is written.
  if (settings.user_id < 0 || settings.group_id < 0) return kNetError;
  PutDword(block + NFSIDS_UID, DWORD(settings.user_id));
  PutDword(block + NFSIDS_GID, DWORD(settings.group_id));
  // Groups beyond the block's room are dropped; the stored count is that of the groups written.
  size_t count = std::min<size_t>(settings.groups.size(), NFSIDS_MAX_GROUPS);
  PutWord(block + NFSIDS_GROUP_COUNT, WORD(count));
  for (size_t i = 0; i < count; ++i) PutDword(block + NFSIDS_GROUPS + 4 * i, settings.groups[i]);
  return kSuccess;
}

WORD UsageOfDrive(uint8_t* block) {
  std::optional<std::string> text = Field(block + NFSUSAGE_LOCAL, NFSREQ_LOCAL_SIZE);
  std::optional<std::string> local = text ? NormalLocalName(*text) : std::nullopt;
  std::optional<Connection> c = local ? FindConnection(*local) : std::nullopt;
  if (!c) return kNotConnected;
  Usage usage;
  if (!DriveUsage(*c->drive, &usage)) return NFSDEV_NO_ANSWER;
  // Rounds down to whole KB and stops at 0x7FFFFFFF, just under 2 TB, so the value stays positive
  // even when read as a signed number.
  auto kb = [](uint64_t bytes) { return DWORD(std::min<uint64_t>(bytes / 1024, 0x7FFFFFFF)); };
  // The inner min keeps the unsigned subtraction from wrapping when a server reports more free
  // space than total; used is then 0.
  uint64_t used = usage.total_bytes - std::min(usage.total_bytes, usage.free_bytes);
  PutDword(block + NFSUSAGE_TOTAL_KB, kb(usage.total_bytes));
  PutDword(block + NFSUSAGE_USED_KB, kb(used));
  PutDword(block + NFSUSAGE_FREE_KB, kb(usage.free_bytes));
  PutDword(block + NFSUSAGE_AVAILABLE_KB, kb(usage.available_bytes));
  // Whole percent, rounded down: 750 used of 1000 gives 75. A total of zero gives 0 instead of a
  // division by zero.
  PutDword(block + NFSUSAGE_CAPACITY, usage.total_bytes ? DWORD(used * 100 / usage.total_bytes) : 0);
  return kSuccess;
}

// ---- 31, 32: RPC ----------------------------------------------------------------------
WORD Rpc(DWORD function, WORD segment, WORD offset) {
  // The same two steps as in HostList: the capacity in the fixed part decides how much is mapped
  // next.
  uint8_t* header = Map_Flat(segment, offset, NFSRPC_ANSWER);
  if (!header) return kBadPointer;
  WORD capacity = Word(header + NFSRPC_CAPACITY);
  uint8_t* block = Map_Flat(segment, offset, DWORD(NFSRPC_ANSWER) + capacity);
  if (!block) return kBadPointer;
  // A ping returns no data, so its length stays 0, as it does on errors.
  PutWord(block + NFSRPC_LENGTH, 0);
  DWORD address = Dword(block + NFSRPC_ADDRESS);
  DWORD program = Dword(block + NFSRPC_PROGRAM), version = Dword(block + NFSRPC_VERSION);
  DWORD procedure = Dword(block + NFSRPC_PROCEDURE);
  WORD protocol = Word(block + NFSRPC_PROTOCOL);
  // UDP suits both functions; TCP is accepted for a ping only, since a broadcast needs datagrams.
  if (protocol != kProtocolUdp && (function == NFSDEV_BROADCAST || protocol != kProtocolTcp)) return kBadValue;
  Settings settings = ReadSettings();
  if (function == NFSDEV_PING) {
    if (address == 0 || address == 0xFFFFFFFF) return kBadNetName;
    switch (Ping(address, program, version, procedure, protocol, RealTimeoutMs(settings.timeout_ms))) {
      case RpcResult::kAnswered: return kSuccess;
      // The host answered but does not offer the program, which the caller can tell apart from
      // silence.
      case RpcResult::kNotRegistered: return kNotSupported;
      default: return NFSDEV_NO_ANSWER;
    }
  }
  // A broadcast goes to the layer's broadcast addresses, never a real network.
  std::vector<uint32_t> targets = address == 0xFFFFFFFF ? LayerBroadcastAddresses() : std::vector<uint32_t>{address};
  std::vector<uint32_t> hosts =
      Broadcast(targets, program, version, procedure, RealTimeoutMs(settings.broadcast_wait_ms));
  // An empty list means that nobody answered within the wait, so it counts as no answer and not as
  // success.
  if (hosts.empty()) return NFSDEV_NO_ANSWER;
  // Only whole addresses are stored: a capacity of 10 holds two, and the length becomes 8.
  size_t fit = std::min<size_t>(hosts.size(), capacity / 4);
  // Copied as they lie in memory, without PutDword, so the byte order of the addresses is
  // unchanged.
  for (size_t i = 0; i < fit; ++i) std::memcpy(block + NFSRPC_ANSWER + 4 * i, &hosts[i], 4);
  PutWord(block + NFSRPC_LENGTH, WORD(fit * 4));
  return fit < hosts.size() ? kMoreData : kSuccess;
}

// Maps the full fixed size once, so the functions behind it can use field offsets without checks
// of their own. It takes a plain function pointer, so a lambda passed here must not capture
// anything.
WORD WithBlock(WORD segment, WORD offset, DWORD size, WORD (*call)(uint8_t*)) {
  uint8_t* block = Map_Flat(segment, offset, size);
  return block ? call(block) : kBadPointer;
}

}  // namespace

WORD CallFunction(DWORD function, WORD segment, WORD offset) {
  switch (function) {
    case NFSDEV_CONNECT: return WithBlock(segment, offset, NFSREQ_SIZE, &Connect);
    // Start-up only checks that 32 bytes can be mapped; it neither reads nor changes them.
    case NFSDEV_STARTUP: return Map_Flat(segment, offset, 32) ? kSuccess : kBadPointer;
    case NFSDEV_PRINTER_RECORD:
      return WithBlock(segment, offset, NFSREQ_SIZE, [](uint8_t* b) { return GiveRecord(b, true); });
    case NFSDEV_CONNECTION:
      return WithBlock(segment, offset, NFSREQ_SIZE, [](uint8_t* b) { return GiveRecord(b, false); });
    case NFSDEV_NEXT: return WithBlock(segment, offset, NFSREQ_SIZE, &GiveNext);
    case NFSDEV_PRINTERS:
    case NFSDEV_MOUNTS:
    // These three, like the RPC calls below, go without WithBlock because their block size depends
    // on a capacity inside the block.
    case NFSDEV_EXPORTS: return HostList(function, segment, offset);
    case NFSDEV_USER_IDS:
      return WithBlock(segment, offset, NFSIDS_SIZE, [](uint8_t* b) { return Ids(NFSDEV_USER_IDS, b); });
    case NFSDEV_HOST_IDS:
      return WithBlock(segment, offset, NFSIDS_SIZE, [](uint8_t* b) { return Ids(NFSDEV_HOST_IDS, b); });
    case NFSDEV_USAGE: return WithBlock(segment, offset, NFSUSAGE_SIZE, &UsageOfDrive);
    case NFSDEV_PING:
    case NFSDEV_BROADCAST: return Rpc(function, segment, offset);
    default: return kNotSupported;
  }
}

bool Disconnect(const char* local_name) {
  std::optional<std::string> local = NormalLocalName(local_name);
  if (!local) return false;
  // Removing the entry first means that only one caller gets it, so the backend is detached once.
  // The copy keeps its reference to the drive until StopServing has returned.
  std::optional<Connection> c = TakeConnection(*local);
  if (!c) return false;
  StopServing(*c);
  return true;
}

void DisconnectAll() {
  // Walks a copy of the table, since Disconnect erases from the table itself. The enumeration's
  // lock is taken only after the loop.
  for (const Connection& c : AllConnections()) Disconnect(c.local.c_str());
  std::lock_guard<std::mutex> guard(State().lock);
  State().last_listed.clear();
}

}  // namespace win16::nfsdev

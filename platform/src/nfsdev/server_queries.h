// What the device asks a server's MOUNT daemon through libnfs: its exports
// (EXPORT) and the mounts it records for its clients (DUMP).
#pragma once

#include <string>
#include <vector>

namespace win16::nfsdev {

struct ExportEntry {
  std::string directory;
  std::vector<std::string> clients;
};
struct MountEntry {
  std::string client, directory;
};

enum class QueryResult { kDone, kNoAnswer, kFailed };

QueryResult QueryExports(const std::string& host, long wait_ms, std::vector<ExportEntry>* exports);
QueryResult QueryMounts(const std::string& host, long wait_ms, std::vector<MountEntry>* mounts);

}  // namespace win16::nfsdev

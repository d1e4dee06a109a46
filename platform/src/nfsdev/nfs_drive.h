// A drive (or printer port) of the NFS client device: one NFS version 3
// mount of a server's export through libnfs, served to DOS as a drive
// backend. Names of the export that are not valid 8.3 names are listed
// under a stable alias XXXXXX~N.EXT: the first six name characters, then
// the number that the name takes among the directory's long names of the
// same stem in byte order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dos/drive_backend.h"

namespace win16::nfsdev {

struct MountOptions {
  std::string host;         // dotted address
  std::string export_path;  // "/export"
  long timeout_ms = 5000;   // session milliseconds
  long uid = -1, gid = -1;  // -1: the host process's own
  uint32_t read_size = 0, write_size = 0;  // 0: the device's default
  uint32_t file_mode = 0, dir_mode = 0;    // 0: 0644 and 0755
};

enum class MountFailure { kNone, kNoAnswer, kBadExport, kAccessDenied, kOther };

struct Usage {
  uint64_t total_bytes = 0, free_bytes = 0, available_bytes = 0;
};

class NfsDrive;
std::shared_ptr<NfsDrive> MountNfsDrive(const MountOptions& options, MountFailure* failure);
// FSSTAT of the mount; false when the server does not answer.
bool DriveUsage(NfsDrive& drive, Usage* usage);
std::shared_ptr<dos::DriveBackend> AsBackend(const std::shared_ptr<NfsDrive>& drive);

// The alias names of a directory's raw names, in the same order ("" for
// "." and ".."): a valid 8.3 name stands for itself.
std::vector<std::string> AliasNames(const std::vector<std::string>& raw_names);
bool IsValid83(const std::string& name);

}  // namespace win16::nfsdev

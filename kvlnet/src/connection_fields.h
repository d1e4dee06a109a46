// The driver-wide values that the next NFS connection uses: the current
// user name and password (which the dialogs set), the current drive and
// printer options, and the host and remote directory of the last connect.
#pragma once

#include "nfs_options.h"
#include "win/types.h"

constexpr int kUserSize = 32;           // 31 characters
constexpr int kPasswordSize = 32;       // 31 characters
constexpr int kLastHostSize = 32;       // 31 characters
constexpr int kLastDirectorySize = 64;  // 63 characters

struct ConnectionFields {
  char user[kUserSize];
  char password[kPasswordSize];
  NfsFileOptions file_options;
  NfsPrintOptions print_options;
  char last_host[kLastHostSize];
  char last_directory[kLastDirectorySize];
};

// The driver's one record.
ConnectionFields& CurrentConnectionFields();
// Back to empty names and the built-in options (driver load).
void ClearConnectionFields();

// The two option records that every NFS connection carries: the NFS file
// options of a drive and the NFS print options of an NFS printer, with
// their built-in defaults.
#pragma once

#include "win/types.h"

struct NfsFileOptions {
  WORD file_mode = 0x1B4;  // octal 664: owner rw, group rw, other r
  WORD dir_mode = 0x1FD;   // octal 775
  WORD read_size = 4096;
  WORD write_size = 8192;
  BYTE retries = 6;
  WORD file_sharing = 1;
  WORD lockd = 0;  // always use rpc.lockd
  WORD case_insensitive = 0;
};

constexpr BYTE kFilterNone = 0, kFilterStandard = 1, kFilterPostScript = 2;
constexpr BYTE kStartTimer = 0, kStartExit = 1, kStartMount = 2;

struct NfsPrintOptions {
  BYTE filter = kFilterNone;
  WORD timeout = 10;  // seconds
  BYTE start_print = kStartTimer;
  WORD write_size = 8192;
};

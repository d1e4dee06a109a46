// The hosts file: a text list of host entries (address, official name,
// aliases; '#' starts a comment) that the programs offer in their host
// lists. Only the names are used; no address is read.
//
// Each program keeps one HostsFileReader (its per-instance data, or a
// library's data segment) made with its own settings and the directory of
// its hosts file, and calls GetHostsEntry until it gives NULL, then
// CloseHostsFile.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "win/winsock.h"

// What the programs' readers differ in.
struct HostsFileSettings {
  const char* file_name;       // "hosts" or "HOSTS"
  int path_size;               // the whole path (directory, '\', name, NUL) must fit
  int line_size;               // line buffer, NUL included
  int max_aliases;             // aliases kept per entry (0: none)
  short address_length;        // h_length of the entry
  bool empty_directory_is_current;  // "" names the current directory (else: no file)
  bool reopen_after_end;       // the end of the file closes it and the next call starts again
  bool address_list;           // the entry lists one address that stays zero (else none)
};

// The FTP client: HOSTSPATH, 200-byte lines, 17 aliases, reopened at the end.
extern const HostsFileSettings kFtpClientHosts;
// The LPR print client: its own directory (empty: no file), 256-byte lines,
// 17 aliases, left open at the end.
extern const HostsFileSettings kPrintClientHosts;
// The network driver: DEFPATH within a 64-byte path, "HOSTS", 512-byte
// lines, names only, left open at the end.
extern const HostsFileSettings kNetDriverHosts;

struct HostsFileReader {
  HostsFileReader(const HostsFileSettings& settings, std::string directory);
  ~HostsFileReader();
  HostsFileReader(const HostsFileReader&) = delete;
  HostsFileReader& operator=(const HostsFileReader&) = delete;

  HostsFileSettings settings;
  std::string directory;  // of the hosts file, with or without a trailing '\'
  int handle = -1;        // -1: closed
  bool at_end = false;    // the end was met and the file is left open
  std::vector<char> line;
  std::vector<char*> aliases;  // max_aliases + 1 entries, ended by NULL
  std::array<char, 4> address{};
  std::array<char*, 2> address_list{};
  hostent entry{};
};

// The DOS path of the hosts file, or "" when there is none (an empty
// directory where that means no file, or a path longer than the settings
// allow).
std::string HostsFilePath(const HostsFileSettings& settings, const std::string& directory);

// The next usable entry of the hosts file, or NULL at its end or when it
// cannot be opened. The entry and its names are valid until the next call.
hostent* GetHostsEntry(HostsFileReader& reader);

// The address field of the entry GetHostsEntry gave last, as the line has
// it (not interpreted); "" when there is none.
std::string HostsEntryAddress(const HostsFileReader& reader);

// Closes the file when it is open, so that the next GetHostsEntry starts at
// the top: 0, or -1 when closing failed.
int CloseHostsFile(HostsFileReader& reader);

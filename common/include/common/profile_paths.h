// The suite's two shared paths, read once at start from its profile file
// (VANTREL.INI, section PELMOR, written by the installer): the installation
// directory (DEFPATH) and the directory of the hosts file (HOSTSPATH).
#pragma once

#include <string>

#include "win/types.h"

// The string ids of the profile file's name and of its section in the
// program's resource library.
#define IDS_PROFILE_FILE 61204
#define IDS_PROFILE_SECTION 61205

// Longest value kept: profile reads use a 255-byte buffer.
constexpr int kProfilePathSize = 255;

// Loads string id of the program's resources into buffer (size bytes);
// returns its length, 0 when there is none (LoadString's contract).
typedef int (*LoadTextProc)(UINT id, LPSTR buffer, int size);

struct ProfilePaths {
  std::string install_directory;  // DEFPATH, "" when not set
  std::string hosts_directory;    // HOSTSPATH, "" when not set
};

// Reads DEFPATH and HOSTSPATH from the file and section named by strings
// IDS_PROFILE_FILE and IDS_PROFILE_SECTION. When either string is missing
// both paths stay empty.
ProfilePaths ReadProfilePaths(LoadTextProc load_text);

// One FTP account of VNFTPD: who may log in, with which password, where
// the account's home is and what it may read and write.
#pragma once

#include <string>

#include "ftpdlink.h"

// Values of the read and write rights.
#define ACCESS_ANY 0   // any path
#define ACCESS_NONE 1  // nothing
#define ACCESS_HOME 2  // only inside the home directory

struct CUserRecord {
  std::string name;            // the User Setup dialog allows 10 characters
  std::string password;        // plain here, scrambled in vnftpd.ini
  std::string home_directory;  // a DOS path
  int single_login = 0;        // 1: logged in only once at a time
  int keep_window = 0;         // 1: the session window stays after the client leaves
  int read_access = ACCESS_ANY;
  int write_access = ACCESS_ANY;  // writing, renaming, deleting and directories
  std::string current_directory;  // kept by the session view
  FtpdSessionHandle session = -1;  // the engine slot of the logged-in client
};

// vnftpd.ini, VNFTPD's own profile: the minimize flag and the accounts.
// A text file with CR LF line ends:
//   [Minimize]
//   0 or 1
//   (empty)
// then per account nine lines: "[User]", the name, the scrambled
// password, the home directory, single login, keep window, read access,
// write access (decimal numbers) and an empty line.
#pragma once

#include <string>
#include <vector>

#include "user_record.h"

struct VnftpdIni {
  int minimize = 0;  // 0 when the file has no [Minimize] entry
  std::vector<CUserRecord> users;  // in file order, passwords plain
};

// Reads the whole file. False when it cannot be opened; *ini is then empty.
// A record cut short by the end of the file is not taken. A read or write
// right other than 0, 1 or 2 reads as 1 (nothing).
bool ReadVnftpdIni(const std::string& path, VnftpdIni* ini);

// The minimize flag of the file: the number on the line after
// "[Minimize]", 0 when there is none or the file cannot be read.
int ReadMinimizeFlag(const std::string& path);

enum IniSaveResult {
  INI_SAVED = 0,
  INI_UNSTORABLE = 1,    // an account would break the file's lines; nothing written
  INI_WRITE_FAILED = 2,  // the file could not be written; the old one is kept whole
};

// Why an account cannot be written: INI_SAVED when it can.
IniSaveResult CheckUserStorable(const CUserRecord& user);

// Writes the whole file: first to a new file beside it, which then takes
// the old one's place, so a failure at any step leaves the old file as it
// was.
IniSaveResult WriteVnftpdIni(const std::string& path, int minimize, const std::vector<CUserRecord>& users);

// Writes the minimize flag into the file: the line after "[Minimize]"
// becomes 0 or 1 and every other byte stays as it was (a file without the
// entry gets it at its start). The file changes as WriteVnftpdIni changes
// it, whole or not at all.
IniSaveResult WriteMinimizeFlag(const std::string& path, int minimize);

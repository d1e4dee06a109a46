// A session with vnftpd.ini in C:\VANTREL, and the file's bytes as the
// host sees them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "user_accounts.h"
#include "win16test/testing.h"

// Gives a test one vnftpd.ini under two names: ini is the DOS path to pass to the program's
// functions, HostIni the host path for setting up and checking the bytes without them.
class AccountsTest : public ::testing::Test {
 protected:
  AccountsTest() { std::filesystem::create_directories(session.HostPath("VANTREL")); }

  std::string HostIni() const { return session.HostPath("VANTREL/vnftpd.ini"); }
  // Binary mode keeps CR LF ends and a Ctrl-Z as they are. A file that cannot be opened gives an
  // empty string, just as an empty file does.
  std::string Bytes(const std::string& host_path) const {
    std::ifstream in(host_path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string IniBytes() const { return Bytes(HostIni()); }
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the test goes on.
  void WriteIni(const std::string& bytes) const { std::ofstream(HostIni(), std::ios::binary) << bytes; }
  // The names in the directory of vnftpd.ini, to see that nothing is left
  // behind.
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(session.HostPath("VANTREL")))
      names.push_back(e.path().filename().string());
    // The directory iterator promises no order; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  static CUserRecord User(std::string name, std::string password, std::string home, int single = 0, int keep = 0,
                          int read = ACCESS_HOME, int write = ACCESS_HOME) {
    CUserRecord u;
    u.name = std::move(name);
    u.password = std::move(password);
    u.home_directory = std::move(home);
    u.single_login = single;
    u.keep_window = keep;
    u.read_access = read;
    u.write_access = write;
    return u;
  }

  const std::string ini = "C:\\VANTREL\\vnftpd.ini";
  win16test::Session session;
};

// Compares the seven fields an account has in vnftpd.ini.
inline bool SameAccount(const CUserRecord& a, const CUserRecord& b) {
  return a.name == b.name && a.password == b.password && a.home_directory == b.home_directory &&
         a.single_login == b.single_login && a.keep_window == b.keep_window && a.read_access == b.read_access &&
         a.write_access == b.write_access;
}

// The FTP server program running in a session as its user runs it: port 21
// mapped to a free port, the installation directory C:\VANTREL with its
// vnftpd.ini, VNFTPD started as a task; Python clients (ftplib, or a raw
// control connection for what a real client will not send), curl and lftp
// run while the test serves the session; the session windows and their
// logs read as the user sees them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "win16test/driver.h"
#include "win16test/testing.h"
#include "windows.h"

namespace vnftpdtest {

struct Account {
  std::string name, password, home;
  int single = 0, keep = 0, read = 2, write = 2;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The accounts of vnftpd.ini, written before the program starts.
  virtual std::vector<Account> Accounts() const { return {}; }
  virtual int MinimizeFlag() const { return 0; }
  // Further WIN16.INI settings of the session.
  virtual std::vector<win16test::IniSetting> ExtraSettings() const { return {}; }

  // Starts VNFTPD and waits until its look-outs hold their slots.
  void StartProgram();
  // Closes the main window and waits for the program to end.
  void StopProgram();

  // A Python client with the prelude (PORT, WORK, ROOT, out(), connect(),
  // Raw); its exit status, the session served meanwhile.
  int RunPython(const std::string& body, int time_limit_ms = 120000);
  win16test::PeerProcess StartPython(const std::string& body, const std::string& name);
  int Serve(win16test::PeerProcess& process, int time_limit_ms = 120000);
  int RunShell(const std::string& command, int time_limit_ms = 120000);
  std::string Output(const std::string& name = "out.txt") const;
  // What the client wrote and, after it, what its process printed.
  std::string Log() const { return Output() + peer_log_; }
  bool WaitForStep(const std::string& name, int time_limit_ms = 60000);
  void Release(const std::string& name);

  // Host paths: below the session's C:, and in the client's directory.
  std::string C(const std::string& relative) const { return session_->HostPath(relative); }
  std::string Work(const std::string& relative = "") const;
  std::string Bytes(const std::string& host_path) const;

  HWND MainWindow() const { return main_; }
  // The session windows of the main frame, and their captions and logs.
  std::vector<HWND> SessionWindows() const;
  HWND SessionWindowOf(const std::string& caption_start) const;
  std::vector<std::string> LogOf(HWND session) const;
  std::string StatusText() const;

  int port_ = 0;
  std::unique_ptr<win16test::Session> session_;
  std::string work_;
  HWND main_ = 0;
  HINSTANCE program_ = 0;
  std::string peer_log_;
};

}  // namespace vnftpdtest

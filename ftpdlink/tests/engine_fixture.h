// The fixture of the engine's tests against real clients: a session whose
// port 21 is mapped to a free port, the engine started in the test's task,
// the test application, and helpers that run client processes while the
// test pumps the engine's messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "test_application.h"
#include "win16test/testing.h"

namespace ftpdtest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Further WIN16.INI settings of the session.
  virtual std::vector<win16test::IniSetting> ExtraSettings() const { return {}; }

  // Runs a Python client (Debian's interpreter) with the common prelude
  // (PORT, WORK, HOME, out(), connect(), Raw) and returns its exit status;
  // the engine is served meanwhile. What it wrote with out() is Output().
  int RunPython(const std::string& body, int time_limit_ms = 120000);
  // Starts a Python client without waiting for it.
  win16test::PeerProcess StartPython(const std::string& body, const std::string& name = "peer");
  // Runs a command line through /bin/sh in the work directory.
  int RunShell(const std::string& command, int time_limit_ms = 120000);
  // Serves the engine until the process ends; its exit status.
  int Serve(win16test::PeerProcess& process, int time_limit_ms = 120000);
  std::string Output(const std::string& name = "out.txt") const;
  // Steps of a client that waits for the test: the client calls
  // step("name") and waits until the test calls Release("name").
  bool WaitForStep(const std::string& name, int time_limit_ms = 60000);
  void Release(const std::string& name);

  // Host paths of the home directory C:\FTP and of the client's directory.
  std::string Home(const std::string& relative = "") const;
  std::string Work(const std::string& relative = "") const;

  int port_ = 0;
  std::unique_ptr<win16test::Session> session_;
  HINSTANCE library_ = 0;
  std::unique_ptr<TestApplication> app_;
  std::string work_;
};

}  // namespace ftpdtest

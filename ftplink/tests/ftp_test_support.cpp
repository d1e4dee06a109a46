/*
 * Builds and takes down the surroundings of a test. Start creates the session, writes the
 * time-out, loads the library and opens the caller window, in that order; TearDown goes the
 * opposite way. NewHandle needs both the library and the window, so it may be called only after
 * Start.
 */
#include "ftp_test_support.h"

#include <filesystem>

namespace ftptest {

void FtplinkTest::Start(std::vector<win16test::IniSetting> ini, int timeout_seconds) {
  session_ = std::make_unique<win16test::Session>(ini);
  if (timeout_seconds >= 0)
    WritePrivateProfileString("VNFTP", "Timeout", std::to_string(timeout_seconds).c_str(), "vantrel.ini");
  // The library reads the time-out when it is loaded, so the setting has to be written before this
  // line.
  library_ = LoadLibrary("FTPLINK");
  ASSERT_GE(library_, 32);
  caller_ = std::make_unique<win16test::CallerWindow>();
  caller_->CaptureText(kVerbose);
}

// Leaves the members empty, so a second call does nothing.
void FtplinkTest::TearDown() {
  caller_.reset();
  if (library_ >= 32) FreeLibrary(library_);
  library_ = 0;
  session_.reset();
}

FtpHandle FtplinkTest::NewHandle(WORD port) {
  FtpHandle h = -1;
  EXPECT_TRUE(FTPGETHANDLE(&h));
  FTPSETPORT(h, port);
  FTPSETVERBOSE(h, TRUE, caller_->hwnd(), kVerbose);
  FTPSETLOSTCONNMSG(h, caller_->hwnd(), kLost);
  return h;
}

std::vector<std::string> FtplinkTest::VerboseLines() const {
  std::vector<std::string> lines;
  for (auto& r : caller_->Of(kVerbose)) lines.push_back(r.text);
  return lines;
}

RealServer::RealServer(const std::string& extra_python) {
  dir = win16test::TempDir("ftpd");
  port = win16test::FreePort();
  process = win16test::StartPyftpdlib(port, dir, {{"alice", "secret"}}, true, extra_python);
}

RealServer::~RealServer() {
  // The server has to end before its directory is removed. Errors of the removal are ignored.
  process.Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace ftptest

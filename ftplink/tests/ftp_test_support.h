// Shared set-up of the library's tests: a session with FTPLINK loaded, a
// caller window that records the three notices, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "session.h"
#include "win16test/testing.h"

namespace ftptest {

constexpr UINT kNotify = WM_USER + 100;
constexpr UINT kVerbose = WM_USER + 108;
constexpr UINT kLost = WM_USER + 113;

// Maker's stack description (the word in mixed case on purpose).
inline const char kMakerDescription[] = "Brackmoore TCP/IP for Windows";

class FtplinkTest : public ::testing::Test {
 protected:
  // Starts the session; timeout_seconds < 0 leaves [VNFTP] out of VANTREL.INI.
  void Start(std::vector<win16test::IniSetting> ini = {}, int timeout_seconds = 30);
  void TearDown() override;

  // A handle with the verbose channel and lost-connection notice on the caller.
  FtpHandle NewHandle(WORD port = 21);
  FtpSession* Record(FtpHandle h) { return SessionFromHandle(h); }
  std::vector<std::string> VerboseLines() const;
  // Lines of the verbose channel since the last ClearVerbose.
  void ClearCaller() { caller_->Clear(); }

  std::unique_ptr<win16test::Session> session_;
  HINSTANCE library_ = 0;
  std::unique_ptr<win16test::CallerWindow> caller_;
};

// A real FTP server over a temporary directory with the account
// "alice"/"secret" and anonymous access.
struct RealServer {
  explicit RealServer(const std::string& extra_python = "");
  ~RealServer();
  int port = 0;
  std::string dir;
  win16test::PeerProcess process;
};

}  // namespace ftptest

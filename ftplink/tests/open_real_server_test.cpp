// Opening, querying and losing the control connection against a real FTP
// server (pyftpdlib on loopback).
#include <algorithm>

#include "ftp_test_support.h"

namespace ftptest {
namespace {

// Follows the control connection through its life on one handle: opened blocking or with a notice,
// queried, lost to the server's timeout, closed and opened again. An open counts as done only when
// the server's greeting has been read, so the next command gets its own reply. Results come back
// as return values or in a notice's wParam, and the tests compare them with the session's fields
// in Record(h) and with the lines on the verbose channel.
class OpenRealServerTest : public FtplinkTest {};

TEST_F(OpenRealServerTest, BlockingOpenReadsGreetingAndNextCommandGetsItsOwnReply) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  auto verbose = VerboseLines();
  ASSERT_FALSE(verbose.empty());
  EXPECT_EQ(verbose.back().substr(0, 4), "220 ");
  EXPECT_EQ(Record(h)->reply_code, 220);
  EXPECT_EQ(Record(h)->connect_phase, FTPCONN_CONNECTED);
  EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), FTPERR_ALREADY_CONNECTED);
  // The greeting was this open's: USER gets its own 331.
  EXPECT_EQ(FTPSENDUSERNAME(h, "alice"), FTPRES_NEED_PASSWORD);
  EXPECT_EQ(Record(h)->reply_code, 331);
}

TEST_F(OpenRealServerTest, AsyncOpenByDottedAddressAndByName) {
  for (const char* description : {kMakerDescription, "Plain Sockets"}) {
    SCOPED_TRACE(description);
    // The resolver entry maps "ftpserver" to loopback, so the hosts below cover a dotted address,
    // a configured name and the usual local name.
    Start({{"winsock", "description", description}, {"resolver", "ftpserver", "127.0.0.1"}});
    RealServer server;
    ASSERT_TRUE(server.process.running());
    for (const char* host : {"127.0.0.1", "ftpserver", "localhost"}) {
      SCOPED_TRACE(host);
      FtpHandle h = NewHandle(WORD(server.port));
      EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, host, caller_->hwnd(), kNotify));
      auto notice = caller_->WaitFor(kNotify, 15000);
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->wParam, 0);
      EXPECT_EQ(notice->lParam, 0);
      EXPECT_EQ(Record(h)->connect_phase, FTPCONN_CONNECTED);
      EXPECT_EQ(Record(h)->command_state, -1);
      EXPECT_EQ(FTPQUERYCONN(h), 0);
      EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
      EXPECT_TRUE(FTPRELEASEHANDLE(h));
    }
    TearDown();
  }
}

TEST_F(OpenRealServerTest, MultiLineGreetingGoesToVerboseChannel) {
  Start();
  // The text is a Python statement for the server. The doubled backslashes leave \r\n for Python
  // to turn into the line break; the last \n ends the statement itself.
  RealServer server(
      "h.banner = 'Welcome to the test server, which has a greeting long enough for two lines\\r\\n"
      "second line of the greeting'\n");
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  auto verbose = VerboseLines();
  ASSERT_GE(verbose.size(), 3u);
  // In FTP a dash after the code means that more lines follow, and a space marks the last one.
  EXPECT_EQ(verbose[0].substr(0, 4), "220-");
  EXPECT_EQ(verbose[1], "second line of the greeting");
  EXPECT_EQ(verbose.back().substr(0, 4), "220 ");
  EXPECT_EQ(Record(h)->reply_code, 220);
  EXPECT_EQ(Record(h)->reply_class, 2);
  // The session keeps only the closing line of a reply; the earlier ones are seen on the verbose
  // channel alone.
  EXPECT_EQ(std::string(Record(h)->reply_line), verbose.back());
}

TEST_F(OpenRealServerTest, ServerClosingIdleConnectionGivesOneLostNotice) {
  Start();
  // The server drops a connection that stays idle for one second.
  RealServer server("h.timeout = 1\n");
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  FtpHandle quiet = NewHandle(WORD(server.port));
  FTPSETLOSTCONNMSG(quiet, 0, kLost);  // no window: no notice
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  ASSERT_EQ(FTPOPENCONNECTION(quiet, "127.0.0.1", 0), 0);
  auto lost = caller_->WaitFor(kLost, 20000);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->wParam, FTPERR_NOT_CONNECTED);
  EXPECT_EQ(lost->lParam, 0);
  // Long enough for a second notice, or one for the quiet handle, to arrive; the count of 1 covers
  // both sessions.
  win16test::PumpFor(1500);
  EXPECT_EQ(caller_->Of(kLost).size(), 1u);

  // A command now finds the connection gone; the session opens again.
  EXPECT_FALSE(FTPCWD(h, "/"));
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  // Works without FTPCLOSECONNECTION in between: a lost connection leaves the handle ready for a
  // new open.
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
}

TEST_F(OpenRealServerTest, ReopenAfterCloseAndSecondAsyncOpenLeavesSessionAlone) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  // A connected session refuses a new port and keeps the old one, as the next line checks.
  EXPECT_EQ(FTPSETPORT(h, 2121), FTPERR_ALREADY_CONNECTED);
  EXPECT_EQ(Record(h)->port, server.port);

  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
  auto second = caller_->WaitFor(kNotify);
  ASSERT_TRUE(second);
  // The call itself returns TRUE; that the session is already open is told only by the notice.
  EXPECT_EQ(second->wParam, FTPERR_ALREADY_CONNECTED);
  EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
  EXPECT_EQ(FTPQUERYCONN(h), 0);

  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), FTPERR_NOT_OPEN);
  // Closing also clears the window for lost-connection notices, so the setting does not carry over
  // to the next open.
  EXPECT_EQ(Record(h)->lostconn_window, 0);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kNotify));
  auto reopened = caller_->WaitFor(kNotify);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->wParam, 0);
}

}  // namespace
}  // namespace ftptest

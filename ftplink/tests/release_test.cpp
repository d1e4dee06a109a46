// The end of a session: FTPRELEASEHANDLE and the library's exit close what
// the session holds and stop what is pending; an abort ends a login without
// a notice.
#include "ftp_test_support.h"
#include "scripted_server.h"

namespace ftptest {
namespace {

using namespace scripted;

class ReleaseTest : public FtplinkTest {};

TEST_F(ReleaseTest, ReleaseClosesTheConnection) {
  Start();
  ScriptedServer server({Send("220 hi\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_TRUE(FTPRELEASEHANDLE(h));
  EXPECT_TRUE(server.WaitForConnectionsDone(1));
  EXPECT_EQ(Record(h), nullptr);
}

TEST_F(ReleaseTest, ReleaseCancelsPendingLookupAndLogin) {
  Start({{"winsock", "description", kMakerDescription}, {"resolver", "ftpserver", "127.0.0.1"}});
  FtpHandle h = NewHandle();
  ASSERT_TRUE(ASYNCFTPLOGIN(h, "ftpserver", "u", "secret", "acct", caller_->hwnd(), kNotify));
  ASSERT_NE(Record(h)->lookup_task, 0);
  EXPECT_STREQ(Record(h)->password, "secret");
  EXPECT_TRUE(FTPRELEASEHANDLE(h));
  win16test::PumpFor(300);
  EXPECT_TRUE(caller_->Of(kNotify).empty());
  // The slot is free and a new session there starts clean.
  FtpHandle again = NewHandle();
  EXPECT_EQ(again, h);
  EXPECT_EQ(Record(again)->password[0], '\0');
  EXPECT_EQ(Record(again)->lookup_task, 0);
}

TEST_F(ReleaseTest, LibraryExitClosesEverySession) {
  Start();
  ScriptedServer server({Send("220 hi\r\n")}, 3);
  for (int i = 0; i < 3; ++i) {
    FtpHandle h = NewHandle(WORD(server.port()));
    ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  }
  FreeLibrary(library_);  // the last user: WEP runs
  library_ = 0;
  EXPECT_TRUE(server.WaitForConnectionsDone(3));
  for (FtpHandle h = 0; h < 3; ++h) EXPECT_EQ(SessionFromHandle(h), nullptr);
}

// FTPABORT while the login's open is under way, or after it connected but
// before its continuation ran: the login ends without any notice.
TEST_F(ReleaseTest, AbortedLoginPostsNothing) {
  Start();
  {
    ScriptedServer server({Delay(300), Send("220 hi\r\n"), Expect("USER u"), Send("230 in\r\n")});
    FtpHandle h = NewHandle(WORD(server.port()));
    ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "u", "p", "", caller_->hwnd(), kNotify));
    EXPECT_TRUE(FTPABORT(h));
    win16test::PumpFor(800);
    EXPECT_TRUE(caller_->Of(kNotify).empty());
    EXPECT_EQ(Record(h)->login_mode, 0);
    EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  }
  {
    ScriptedServer server({Send("220 hi\r\n"), Expect("USER u"), Send("230 in\r\n")});
    FtpHandle h = NewHandle(WORD(server.port()));
    ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "u", "p", "", caller_->hwnd(), kNotify));
    // Let the open finish: its notice to the login's continuation is queued
    // at the hidden window, which is not dispatched yet.
    ASSERT_TRUE(win16test::PumpUntil([&] { return Record(h)->connect_phase == FTPCONN_CONNECTED; }, 10000) ||
                Record(h)->connect_phase == FTPCONN_CONNECTED);
    EXPECT_TRUE(FTPABORT(h));
    win16test::PumpFor(500);
    EXPECT_TRUE(caller_->Of(kNotify).empty());
    EXPECT_EQ(Record(h)->login_mode, 0);
    EXPECT_EQ(server.lines().size(), 1u);  // QUIT from the abort, no USER
  }
}

// FTPCLOSECONNECTION while the login's open is still connecting ends the
// login too: no notice, nothing kept, and the session opens again at once.
TEST_F(ReleaseTest, ClosedLoginPostsNothingAndFreesTheSession) {
  Start();
  ScriptedServer server({Delay(300), Send("220 hi\r\n")}, 2);
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "u", "secret", "acct", caller_->hwnd(), kNotify));
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  EXPECT_EQ(Record(h)->login_mode, 0);
  EXPECT_EQ(Record(h)->password[0], '\0');
  EXPECT_EQ(Record(h)->account[0], '\0');
  win16test::PumpFor(800);
  EXPECT_TRUE(caller_->Of(kNotify).empty());
  EXPECT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kNotify));
  EXPECT_EQ(Record(h)->command_state, FTPCMD_PWD);
}

}  // namespace
}  // namespace ftptest

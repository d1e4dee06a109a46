// Commands against a scripted server: the XPWD fallback, raw text sent as it
// stands, stale replies, a session busy with another operation.
#include <algorithm>
#include <functional>

#include "ftp_test_support.h"
#include "scripted_server.h"

namespace ftptest {
namespace {

using namespace scripted;

// Adds nothing to the shared fixture but a name for the tests. A script lists the whole dialogue
// in order, so a command that is missing, extra or out of turn shows up in server.failure(), which
// must stay empty.
class CommandsScriptedTest : public FtplinkTest {};

// The fallback and the parsing share one table. XPWD follows a 500 and also a 550, and FTPPWD
// fails when both commands are refused. A doubled quote inside the name stands for one quote, so
// 257 "/a ""b""" yields /a "b".
TEST_F(CommandsScriptedTest, PwdFallsBackToXpwdAndReadsQuotedNames) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    BOOL result;
    const char* directory;
  };
  std::vector<Case> cases = {
      {"XPWD after 500", {Expect("PWD"), Send("500 unknown command\r\n"), Expect("XPWD"), Send("257 \"/x/y\" here\r\n")},
       TRUE, "/x/y"},
      {"doubled quote inside", {Expect("PWD"), Send("257 \"/a \"\"b\"\"\" is current\r\n")}, TRUE, "/a \"b\""},
      {"blank inside quotes", {Expect("PWD"), Send("257 \"/with blank/dir\" ok\r\n")}, TRUE, "/with blank/dir"},
      {"no quotes: first word", {Expect("PWD"), Send("257 /plain is current\r\n")}, TRUE, "/plain"},
      {"refused", {Expect("PWD"), Send("550 no\r\n"), Expect("XPWD"), Send("550 no\r\n")}, FALSE, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // The greeting is common to the cases and goes ahead of their own steps. The first case thus
    // runs 220, PWD, 500, XPWD, 257.
    std::vector<Step> steps = {Send("220 hi\r\n")};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    ScriptedServer server(steps);
    FtpHandle h = NewHandle(WORD(server.port()));
    ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    char buffer[64] = "";
    EXPECT_EQ(FTPPWD(h, buffer, sizeof buffer), c.result);
    // After a refusal the buffer is not looked at, so the empty directory in the last row is just
    // a filler.
    if (c.result) {
      EXPECT_STREQ(buffer, c.directory);
    }
    // -1 is the idle value a new record starts with. Any other value here would mean the command
    // still holds the session.
    EXPECT_EQ(Record(h)->command_state, -1);
    EXPECT_EQ(server.failure(), "");
    // Called by hand because Start would otherwise overwrite library_ without freeing the library
    // of the previous round. The framework calls TearDown once more after the test, which does no
    // harm: the pointers are empty and library_ is 0 by then.
    TearDown();
  }
}

// A quoted name that does not fit is not replaced by some other word of the
// reply.
TEST_F(CommandsScriptedTest, PwdNeverReturnsAPieceOfTheName) {
  Start();
  // The name has 11 characters and needs 12 bytes, while the buffer has 8. Its first word, cut at
  // the blank, would fit, so a fall back to the rule for unquoted replies would be caught here.
  ScriptedServer server({Send("220 hi\r\n"), Expect("PWD"), Send("257 \"/a b/cdefgh\" is current\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  char buffer[8] = "same";
  EXPECT_FALSE(FTPPWD(h, buffer, sizeof buffer));
  // A failed call leaves the caller's buffer as it was.
  EXPECT_STREQ(buffer, "same");
}

TEST_F(CommandsScriptedTest, QuoteSendsPercentSignsAsTheyStand) {
  Start();
  // Percent signs travel both ways, in the command and in the reply. Were either text used as a
  // format string, %s and %n would reach for arguments that nobody passed.
  ScriptedServer server({Send("220 hi\r\n"), Expect("SITE %s%n%d %%"), Send("200 ok %s\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPQUOTE(h, "SITE %s%n%d %%"), 0);
  // The last verbose line is the server's reply without its line end.
  EXPECT_EQ(VerboseLines().back(), "200 ok %s");
  EXPECT_EQ(server.failure(), "");
}

TEST_F(CommandsScriptedTest, RefusedRenameSendsNoRntoAndLeavesSessionFree) {
  Start();
  // CWD follows the 550 directly in the script, so an RNTO sent in spite of the refusal would meet
  // the wrong expectation and be reported by server.failure().
  ScriptedServer server({Send("220 hi\r\n"), Expect("RNFR a"), Send("550 no such file\r\n"), Expect("CWD d"),
                         Send("250 ok\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_FALSE(FTPRENAMEFILE(h, "a", "b"));
  EXPECT_EQ(Record(h)->command_state, -1);
  // A second command shows that the session is free again. Were it still held, the notice would
  // carry FTPERR_BUSY instead of 0.
  ASSERT_TRUE(ASYNCFTPCWD(h, "d", caller_->hwnd(), kNotify));
  auto notice = caller_->WaitFor(kNotify);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, 0);
  EXPECT_EQ(server.failure(), "");
}

// One operation at a time: a second asynchronous command, or a blocking one,
// is refused and the running one ends normally with its own reply.
TEST_F(CommandsScriptedTest, BusySessionRefusesSecondCommand) {
  Start();
  // The delay keeps PWD unanswered while the calls below are made. Without it the reply could
  // arrive first and the calls would no longer meet a busy session.
  ScriptedServer server({Send("220 hi\r\n"), Expect("PWD"), Delay(300), Send("257 \"/slow\"\r\n"), Expect("NOOP"),
                         Send("200 ok\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  ASSERT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kNotify));
  // The refused calls notify under a number of their own, so their notices cannot be mistaken for
  // the one that ends PWD.
  const UINT kOther = kNotify + 1;
  // The asynchronous calls return TRUE even though they are refused. The refusal itself comes as a
  // notice with FTPERR_BUSY in wParam, so a caller must not take TRUE for acceptance.
  EXPECT_TRUE(ASYNCFTPCWD(h, "elsewhere", caller_->hwnd(), kOther));
  EXPECT_TRUE(ASYNCFTPSENDUSERNAME(h, "u", caller_->hwnd(), kOther));
  EXPECT_TRUE(ASYNCFTPCLOSECONNECTION(h, caller_->hwnd(), kOther));
  // FTPCWD can say no more than FALSE, whereas the two calls below return the reason.
  EXPECT_FALSE(FTPCWD(h, "elsewhere"));
  EXPECT_EQ(FTPSENDUSERNAME(h, "u"), FTPERR_BUSY);
  EXPECT_EQ(FTPSETTYPE(h, FTPTYPE_BINARY), FTPERR_BUSY);
  auto pwd = caller_->WaitFor(kNotify);
  ASSERT_TRUE(pwd);
  EXPECT_EQ(pwd->wParam, 0);
  // The running command gets its own reply text in lParam, untouched by the refusals in between.
  EXPECT_STREQ(reinterpret_cast<const char*>(pwd->lParam), "257 \"/slow\"");
  // No wait is needed here: the wait for the PWD notice has already let the three refusals come
  // in.
  auto refused = caller_->Of(kOther);
  ASSERT_EQ(refused.size(), 3u);
  for (auto& r : refused) EXPECT_EQ(r.wParam, FTPERR_BUSY);
  // The session takes commands again once PWD has ended.
  EXPECT_EQ(FTPQUOTE(h, "NOOP"), 0);
  EXPECT_EQ(server.failure(), "");
  auto lines = server.lines();
  // Neither the asynchronous nor the blocking CWD may have put its line on the wire.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CWD elsewhere"), 0);
}

// A login in progress holds the session too.
TEST_F(CommandsScriptedTest, LoginInProgressHoldsTheSession) {
  Start();
  // The greeting is held back, so the calls below find the login still at its first stage. The 230
  // after USER completes the login, and no PASS is expected although a password argument is
  // passed.
  ScriptedServer server({Delay(300), Send("220 hi\r\n"), Expect("USER u"), Send("230 in\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "u", "", "", caller_->hwnd(), kNotify));
  const UINT kOther = kNotify + 1;
  EXPECT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kOther));
  EXPECT_TRUE(ASYNCFTPOPENCONNECTION(h, "127.0.0.1", caller_->hwnd(), kOther));
  auto login = caller_->WaitFor(kNotify);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->wParam, 0);
  auto others = caller_->Of(kOther);
  ASSERT_EQ(others.size(), 2u);
  // Either code counts as a refusal here. The test does not fix which of the two calls gets which.
  for (auto& r : others) EXPECT_TRUE(r.wParam == FTPERR_BUSY || r.wParam == FTPERR_ALREADY_CONNECTED);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
}

// Sends one reply to CWD, PWD and USER in turn, since the same code can mean different results. A
// 350 is a success for CWD and PWD but a negative reply for USER, and a 450 is "service
// unavailable" for the first two but a plain negative reply for USER.
TEST_F(CommandsScriptedTest, AsyncRepliesMappedByClass) {
  struct Case {
    const char* name;
    const char* reply;
    FtpResult cwd;
    FtpResult pwd;
    FtpResult user;
  } cases[] = {
      {"2xx", "250 fine\r\n", 0, 0, 0},
      {"3xx", "350 more\r\n", 0, 0, FTPERR_NEGATIVE_REPLY},
      {"4xx", "450 busy\r\n", FTPERR_SERVICE_UNAVAILABLE, FTPERR_SERVICE_UNAVAILABLE, FTPERR_NEGATIVE_REPLY},
      {"421", "421 bye\r\n", FTPERR_SERVICE_UNAVAILABLE, FTPERR_SERVICE_UNAVAILABLE, FTPERR_SERVICE_UNAVAILABLE},
      {"530", "530 no\r\n", FTPERR_NEGATIVE_REPLY, FTPERR_NEGATIVE_REPLY, FTPERR_LOGIN_REFUSED},
      {"5xx", "550 no\r\n", FTPERR_NEGATIVE_REPLY, FTPERR_NEGATIVE_REPLY, FTPERR_NEGATIVE_REPLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // The three commands share one connection, so the 421 row also requires that the library does
    // not hang up after that reply.
    ScriptedServer server({Send("220 hi\r\n"), Expect("CWD d"), Send(c.reply), Expect("PWD"), Send(c.reply),
                           Expect("USER u"), Send(c.reply)});
    FtpHandle h = NewHandle(WORD(server.port()));
    ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    ASSERT_TRUE(ASYNCFTPCWD(h, "d", caller_->hwnd(), kNotify));
    // The notice has to be awaited before the next command starts, or that one would be refused as
    // busy.
    auto cwd = caller_->WaitFor(kNotify);
    ASSERT_TRUE(cwd);
    EXPECT_EQ(FtpResult(cwd->wParam), c.cwd);
    ASSERT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kNotify));
    auto pwd = caller_->WaitFor(kNotify);
    ASSERT_TRUE(pwd);
    EXPECT_EQ(FtpResult(pwd->wParam), c.pwd);
    ASSERT_TRUE(ASYNCFTPSENDUSERNAME(h, "u", caller_->hwnd(), kNotify));
    auto user = caller_->WaitFor(kNotify);
    ASSERT_TRUE(user);
    EXPECT_EQ(FtpResult(user->wParam), c.user);
    EXPECT_EQ(Record(h)->command_state, -1);
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

TEST_F(CommandsScriptedTest, AsyncCommandWhenServerCloses) {
  Start();
  // The connection closes in place of a reply, and the pending command must still end with a
  // notice.
  ScriptedServer server({Send("220 hi\r\n"), Expect("CWD d"), Close()});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  ASSERT_TRUE(ASYNCFTPCWD(h, "d", caller_->hwnd(), kNotify));
  auto cwd = caller_->WaitFor(kNotify);
  ASSERT_TRUE(cwd);
  EXPECT_EQ(cwd->wParam, FTPERR_NOT_CONNECTED);
  EXPECT_EQ(Record(h)->command_state, -1);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
  // Waits on for a moment to catch a second notice. The lost connection may end the command once,
  // not twice.
  win16test::PumpFor(200);
  EXPECT_EQ(caller_->Of(kNotify).size(), 1u);
}

// An empty text leaves the command's blank in place where the command takes
// a text ("PASS ", "ACCT ", "CWD "); USER and HELP go alone.
TEST_F(CommandsScriptedTest, EmptyTextsKeepTheCommandsBlank) {
  // A row pairs the exact line the server must see with the call that produces it. A null text
  // counts as an empty one.
  struct Case {
    const char* line;
    std::function<void(FtpHandle)> call;
  };
  const UINT kAsync = kNotify;
  std::vector<Case> cases = {
      {"PASS ", [](FtpHandle h) { EXPECT_EQ(FTPSENDPASSWORD(h, ""), 0); }},
      {"PASS ", [](FtpHandle h) { EXPECT_EQ(FTPSENDPASSWORD(h, nullptr), 0); }},
      {"ACCT ", [](FtpHandle h) { EXPECT_EQ(FTPSENDACCOUNT(h, nullptr), 0); }},
      {"USER", [](FtpHandle h) { EXPECT_EQ(FTPSENDUSERNAME(h, ""), 0); }},
      {"CWD ", [](FtpHandle h) { EXPECT_TRUE(FTPCWD(h, "")); }},
      {"HELP", [](FtpHandle h) { EXPECT_EQ(FTPREMOTEHELP(h, ""), 0); }},
      {"CWD ",
       [=, this](FtpHandle h) {
         // A failed ASSERT leaves just this lambda, not the test, so the loop below goes on.
         ASSERT_TRUE(ASYNCFTPCWD(h, nullptr, caller_->hwnd(), kAsync));
         auto notice = caller_->WaitFor(kAsync);
         ASSERT_TRUE(notice);
         EXPECT_EQ(notice->wParam, 0);
       }},
  };
  Start();
  std::vector<Step> steps = {Send("220 hi\r\n")};
  // The script is built from the same table that drives the calls, so both keep the same order.
  // 230 serves for all rows because the commands used here take it as a success.
  for (const Case& c : cases) {
    steps.push_back(Expect(c.line));
    steps.push_back(Send("230 ok\r\n"));
  }
  ScriptedServer server(steps);
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    c.call(h);
  }
  EXPECT_EQ(server.failure(), "");
}

// TYPE that gets no reply has not been refused: the connection is gone.
TEST_F(CommandsScriptedTest, TypeWithoutReplyIsNotARefusal) {
  Start();
  ScriptedServer server({Send("220 hi\r\n"), Expect("TYPE I"), Close()});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPSETTYPE(h, FTPTYPE_BINARY), FTPERR_NOT_CONNECTED);
  EXPECT_EQ(FTPSETTYPE(h, 0), FTPTYPE_ASCII);
  EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
}

// The abort mark that FTPCANCEL leaves behind is no abort of a later
// account exchange: its 230 is a success.
TEST_F(CommandsScriptedTest, AccountAfterCancelIsNotAborted) {
  Start();
  // PWD gets no reply until ABOR arrives, and then both replies come in one piece. FTPCANCEL has
  // to use up the 257 as well as the 226, or a leftover would be taken for the answer to ACCT.
  ScriptedServer server({Send("220 hi\r\n"), Expect("PWD"), Expect("ABOR"), Send("257 \"/\"\r\n226 aborted\r\n"),
                         Expect("ACCT acc"), Send("230 in\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  ASSERT_TRUE(ASYNCFTPPWD(h, caller_->hwnd(), kNotify));
  // Makes sure PWD has reached the server before the cancel, as the script expects ABOR after it.
  ASSERT_TRUE(server.WaitForLine("PWD"));
  EXPECT_TRUE(FTPCANCEL(h));
  EXPECT_EQ(FTPSENDACCOUNT(h, "acc"), 0);
  win16test::PumpFor(200);
  // A cancelled command sends no notice, not even a late one.
  EXPECT_TRUE(caller_->Of(kNotify).empty());
  EXPECT_EQ(server.failure(), "");
}

}  // namespace
}  // namespace ftptest

// Logging in: the blocking USER/PASS/ACCT exchanges and ASYNCFTPLOGIN,
// against a real server and a scripted one.
#include <algorithm>

#include "ftp_test_support.h"
#include "scripted_server.h"

namespace ftptest {
namespace {

using namespace scripted;

// Logs in along two paths: blocking USER, PASS and ACCT calls that each return what the server
// wants next, and ASYNCFTPLOGIN, which connects, sends whichever of the three the replies ask for
// and posts one notice at the end. The notice's wParam is the result; its lParam is the address of
// the server's line for a refusal, or 0 where no server line exists. Record(h) shows the session
// behind it: command_state is -1 when no command runs, login_mode is 1 while ASYNCFTPLOGIN works.
// Start comes before any handle is made, and tests that loop over setups call TearDown before the
// next Start.
class LoginTest : public FtplinkTest {};

// Tells whether any line the server received matches the pattern. The scripts check what must
// come; this also allows a check that something, such as PASS, was never sent.
bool Saw(const ScriptedServer& server, const std::string& pattern) {
  auto lines = server.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return Matches(pattern, l); });
}

TEST_F(LoginTest, BlockingLoginAgainstRealServer) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  struct Case {
    const char* user;
    const char* password;
    FtpResult password_result;
  } cases[] = {
      {"alice", "secret", 0},
      {"anonymous", "guest@example.org", 0},
      {"alice", "wrong", FTPERR_LOGIN_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password);
    FtpHandle h = NewHandle(WORD(server.port));
    ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
    // The user name is accepted in all cases, the wrong password's included; the refusal only
    // comes with PASS.
    EXPECT_EQ(FTPSENDUSERNAME(h, c.user), FTPRES_NEED_PASSWORD);
    EXPECT_EQ(Record(h)->command_state, -1);
    EXPECT_EQ(FTPSENDPASSWORD(h, c.password), c.password_result);
    EXPECT_EQ(Record(h)->command_state, -1);
    if (c.password_result) {
      EXPECT_EQ(std::string(Record(h)->reply_line).substr(0, 4), "530 ");
      EXPECT_EQ(VerboseLines().back().substr(0, 4), "530 ");
    }
    // Returns 0 after the wrong password too: a refused blocking login leaves the connection open
    // for the caller to close, whereas ASYNCFTPLOGIN closes it itself.
    EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
    EXPECT_TRUE(FTPRELEASEHANDLE(h));
  }
}

TEST_F(LoginTest, AsyncLoginAgainstRealServer) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", "secret", nullptr, caller_->hwnd(), kNotify));
  // Read before any messages are pumped, so the login is still under way here.
  EXPECT_EQ(Record(h)->login_mode, 1);
  auto done = caller_->WaitFor(kNotify, 15000);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->wParam, 0);
  EXPECT_EQ(done->lParam, 0);
  EXPECT_EQ(Record(h)->login_mode, 0);
  EXPECT_EQ(Record(h)->password[0], '\0');  // not kept after the login
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  // A working PWD shows that the session is free for ordinary commands once the notice is out.
  char directory[64];
  EXPECT_TRUE(FTPPWD(h, directory, sizeof directory));
  EXPECT_STREQ(directory, "/");

  // Logged in already: one notice, and the connection stays as it is.
  caller_->Clear();
  EXPECT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", "secret", nullptr, caller_->hwnd(), kNotify));
  auto again = caller_->WaitFor(kNotify);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->wParam, FTPERR_ALREADY_CONNECTED);
  // Gives a second, unwanted notice time to arrive before the count.
  win16test::PumpFor(200);
  EXPECT_EQ(caller_->Of(kNotify).size(), 1u);
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  EXPECT_TRUE(FTPCWD(h, "/"));

  // A wrong password: 1025 with the server's refusal, connection closed.
  FtpHandle other = NewHandle(WORD(server.port));
  caller_->Clear();
  ASSERT_TRUE(ASYNCFTPLOGIN(other, "127.0.0.1", "alice", "wrong", "", caller_->hwnd(), kNotify));
  auto refused = caller_->WaitFor(kNotify, 15000);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->wParam, FTPERR_LOGIN_REFUSED);
  // lParam is used as a pointer below, so a 0 must end the test here.
  ASSERT_NE(refused->lParam, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(refused->lParam)).substr(0, 4), "530 ");
  EXPECT_EQ(FTPQUERYCONN(other), FTPERR_NOT_CONNECTED);
  EXPECT_EQ(Record(other)->login_mode, 0);
}

// Every failing login still ends with exactly one notice.
TEST_F(LoginTest, AsyncLoginFailuresPostOnce) {
  // Runs the same failures under two socket library descriptions; the results must not depend on
  // which one is reported.
  for (const char* description : {kMakerDescription, "Plain Sockets"}) {
    SCOPED_TRACE(description);
    Start({{"winsock", "description", description}});
    // A port with no listener, so that connecting to it fails.
    int closed_port = win16test::FreePort();
    struct Case {
      const char* host;
      WORD port;
      FtpResult result;
    } cases[] = {
        {"no-such-host.invalid", 21, FTPERR_HOST_UNKNOWN},
        {"127.0.0.1", WORD(closed_port), FTPERR_CONNECT_FAILED},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.host);
      FtpHandle h = NewHandle(c.port);
      caller_->Clear();
      ASSERT_TRUE(ASYNCFTPLOGIN(h, c.host, "alice", "secret", "", caller_->hwnd(), kNotify));
      auto notice = caller_->WaitFor(kNotify, 15000);
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->wParam, c.result);
      // No server was reached, so there is no line to hand on.
      EXPECT_EQ(notice->lParam, 0);
      win16test::PumpFor(200);
      EXPECT_EQ(caller_->Of(kNotify).size(), 1u);
      EXPECT_EQ(Record(h)->login_mode, 0);
      EXPECT_EQ(Record(h)->command_state, -1);
      EXPECT_TRUE(FTPRELEASEHANDLE(h));
    }
    // Ends this round so that the next Start begins afresh. The test framework calls TearDown once
    // more after the test, so it has to bear a repeated call.
    TearDown();
  }
}

TEST_F(LoginTest, AsyncLoginRefusesTextsThatDoNotFit) {
  Start();
  FtpHandle h = NewHandle();
  // One character too many for user, password and account; 39 is the longest that fits.
  const std::string forty(40, 'p');
  const std::string thirty_nine(39, 'p');
  const std::string long_host(256, 'h');
  // Texts that cannot be used are refused by the return value alone, with no notice afterwards. A
  // caller that gets FALSE must not wait for one.
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", forty.c_str(), "", caller_->hwnd(), kNotify));
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", forty.c_str(), "x", "", caller_->hwnd(), kNotify));
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", "x", forty.c_str(), caller_->hwnd(), kNotify));
  EXPECT_FALSE(ASYNCFTPLOGIN(h, long_host.c_str(), "alice", "x", "", caller_->hwnd(), kNotify));
  // A line break inside a text would end the USER command early and make "DELE x" a command of its
  // own. The next call shows that a lone LF is refused as well.
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice\r\nDELE x", "x", "", caller_->hwnd(), kNotify));
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", "x\nSITE y", "", caller_->hwnd(), kNotify));
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "", "alice", "x", "", caller_->hwnd(), kNotify));
  EXPECT_FALSE(ASYNCFTPLOGIN(h, "127.0.0.1", "", "x", "", caller_->hwnd(), kNotify));
  // Time for a wrongly posted notice to show up.
  win16test::PumpFor(100);
  EXPECT_TRUE(caller_->Of(kNotify).empty());
  EXPECT_EQ(Record(h)->login_mode, 0);

  // 39 characters fit.
  ScriptedServer server({Send("220 hi\r\n"), Expect("USER alice"), Send("331 pass\r\n"),
                         Expect("PASS " + thirty_nine), Send("230 in\r\n")});
  // The port can still be set here because none of the refused calls opened a connection.
  FTPSETPORT(h, WORD(server.port()));
  ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", thirty_nine.c_str(), "", caller_->hwnd(), kNotify));
  auto done = caller_->WaitFor(kNotify);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->wParam, 0);
  // Empty only if the script met what it expected, here PASS with all 39 characters uncut.
  EXPECT_EQ(server.failure(), "");
}

TEST_F(LoginTest, ScriptedLoginSequences) {
  // The flags tell whether PASS and ACCT must have reached the server, since its replies decide
  // which of them are sent.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    FtpResult result;
    bool pass_sent;
    bool acct_sent;
  };
  std::vector<Case> cases = {
      {"230 at once", {Send("220 hi\r\n"), Expect("USER bob"), Send("230 welcome\r\n")}, 0, false, false},
      {"account asked for",
       {Send("220 hi\r\n"), Expect("USER bob"), Send("331 password\r\n"), Expect("PASS pw"),
        Send("332 account please\r\n"), Expect("ACCT acc"), Send("230 in\r\n")},
       0, true, true},
      {"account asked at USER",
       {Send("220 hi\r\n"), Expect("USER bob"), Send("332 account please\r\n"), Expect("ACCT acc"),
        Send("230 in\r\n")},
       0, false, true},
      {"service going down",
       {Send("220 hi\r\n"), Expect("USER bob"), Send("421 going down\r\n"), Expect("QUIT")},
       FTPERR_SERVICE_UNAVAILABLE, false, false},
      {"account refused",
       {Send("220 hi\r\n"), Expect("USER bob"), Send("331 password\r\n"), Expect("PASS pw"),
        Send("332 account please\r\n"), Expect("ACCT acc"), Send("530 no such account\r\n"), Expect("QUIT")},
       FTPERR_LOGIN_REFUSED, true, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ScriptedServer server(c.steps);
    FtpHandle h = NewHandle(WORD(server.port()));
    // Password and account are given in every case, even where the server never asks for them;
    // they must then stay unsent.
    ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "bob", "pw", "acc", caller_->hwnd(), kNotify));
    auto done = caller_->WaitFor(kNotify);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->wParam, c.result);
    if (c.result) {
      // A failed login says QUIT before it closes. Waiting for that line also lets the script
      // finish before failure() is read.
      EXPECT_TRUE(server.WaitForLine("QUIT"));
      EXPECT_EQ(FTPQUERYCONN(h), FTPERR_NOT_CONNECTED);
      // In each failing case here the server sent a refusing line, so the notice must carry one.
      ASSERT_NE(done->lParam, 0);
    } else {
      EXPECT_EQ(FTPQUERYCONN(h), 0);
    }
    // Catches a PASS sent although 230 or 332 had already answered USER.
    EXPECT_EQ(Saw(server, "PASS*"), c.pass_sent);
    EXPECT_EQ(Saw(server, "ACCT*"), c.acct_sent);
    EXPECT_EQ(server.failure(), "");
    TearDown();
  }
}

TEST_F(LoginTest, BlockingAccountAndBareUser) {
  Start();
  ScriptedServer server({Send("220 hi\r\n"), Expect("USER"), Send("331 who are you\r\n"), Expect("USER carol"),
                         Send("331 password\r\n"), Expect("PASS pw"), Send("332 account\r\n"), Expect("ACCT acc"),
                         Send("230 in\r\n"), Expect("ACCT again"), Send("331 odd\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_EQ(FTPSENDUSERNAME(h, ""), FTPRES_NEED_PASSWORD);  // the bare command "USER"
  EXPECT_EQ(FTPSENDUSERNAME(h, "carol"), FTPRES_NEED_PASSWORD);
  EXPECT_EQ(FTPSENDPASSWORD(h, "pw"), FTPRES_NEED_ACCOUNT);
  EXPECT_EQ(FTPSENDACCOUNT(h, "acc"), 0);
  // The result follows the reply code, not the command: a 331 asks for a password even when it
  // answers ACCT.
  EXPECT_EQ(FTPSENDACCOUNT(h, "again"), FTPRES_NEED_PASSWORD);
  // Bad texts are refused before anything is sent, so the connection stays usable and the script
  // sees no extra line.
  EXPECT_EQ(FTPSENDUSERNAME(h, "x\r\nDELE y"), FTPERR_BAD_ARGUMENT);
  EXPECT_EQ(FTPSENDPASSWORD(h, std::string(2000, 'p').c_str()), FTPERR_BAD_ARGUMENT);  // beyond the command area
  EXPECT_EQ(FTPQUERYCONN(h), 0);
  EXPECT_EQ(server.failure(), "");
  EXPECT_FALSE(Saw(server, "DELE*"));
}

TEST_F(LoginTest, AsyncUserCommand) {
  Start();
  RealServer server;
  ASSERT_TRUE(server.process.running());
  FtpHandle h = NewHandle(WORD(server.port));
  EXPECT_TRUE(ASYNCFTPSENDUSERNAME(h, "alice", caller_->hwnd(), kNotify));
  auto not_connected = caller_->WaitFor(kNotify);
  ASSERT_TRUE(not_connected);
  EXPECT_EQ(not_connected->wParam, FTPERR_NOT_CONNECTED);
  // The session is still not connected, yet the result is FTPERR_EMPTY_USER: the name is checked
  // before the connection. The blocking call accepts an empty name and sends a bare USER.
  EXPECT_TRUE(ASYNCFTPSENDUSERNAME(h, "", caller_->hwnd(), kNotify));
  auto empty = caller_->WaitFor(kNotify);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->wParam, FTPERR_EMPTY_USER);

  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  EXPECT_TRUE(ASYNCFTPSENDUSERNAME(h, "alice", caller_->hwnd(), kNotify));
  // The command counts as running from the call until its reply is handled; by the time of the
  // notice the state is back to -1.
  EXPECT_EQ(Record(h)->command_state, FTPCMD_USER);
  auto reply = caller_->WaitFor(kNotify);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->wParam, FTPRES_NEED_PASSWORD);
  ASSERT_NE(reply->lParam, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->lParam)).substr(0, 4), "331 ");
  EXPECT_EQ(Record(h)->command_state, -1);
  EXPECT_EQ(Record(h)->control_state, FTPSOCK_IDLE);
  // The asynchronous USER leaves the session where the blocking one would, so a blocking PASS can
  // complete the login.
  EXPECT_EQ(FTPSENDPASSWORD(h, "secret"), 0);
}

// A failed login hands on no line of the session's previous connection.
TEST_F(LoginTest, FailedLoginCarriesNoStaleReplyLine) {
  Start();
  ScriptedServer server({Send("220 earlier connection\r\n")});
  FtpHandle h = NewHandle(WORD(server.port()));
  ASSERT_EQ(FTPOPENCONNECTION(h, "127.0.0.1", 0), 0);
  // Makes sure there is an old line that could be handed on by mistake; without it the last check
  // would prove nothing.
  ASSERT_STRNE(Record(h)->reply_line, "");
  // Has to come before FTPSETPORT, which refuses to change the port of a connected session.
  EXPECT_EQ(FTPCLOSECONNECTION(h, 0), 0);
  FTPSETPORT(h, WORD(win16test::FreePort()));  // nobody listens there
  ASSERT_TRUE(ASYNCFTPLOGIN(h, "127.0.0.1", "alice", "secret", "", caller_->hwnd(), kNotify));
  auto notice = caller_->WaitFor(kNotify, 15000);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->wParam, FTPERR_CONNECT_FAILED);
  // Must be 0 and not the address of the earlier greeting.
  EXPECT_EQ(notice->lParam, 0);
}

}  // namespace
}  // namespace ftptest

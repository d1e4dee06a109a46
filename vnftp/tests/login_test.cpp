// Logging in to a real FTP server through the connect dialog: user and
// password, a server that asks for an account (answered in the prompt), a
// wrong password, the connection lost, and closing while connected. The
// protocol log shows the dialogue without the password or the account.
#include <fstream>

#include "vnftp_fixture.h"

namespace {

using vnftptest::TextOf;
using vnftptest::VnftpSession;

// A server that wants an account after the password: PASS is answered
// with 332 and the login completes on ACCT ledger.
const char kAccountServer[] =
    "class AccountHandler(FTPHandler):\n"
    "    proto_cmds = dict(FTPHandler.proto_cmds)\n"
    "    proto_cmds['ACCT'] = dict(perm=None, auth=False, arg=True, help='Syntax: ACCT <SP> account.')\n"
    "    def ftp_PASS(self, line):\n"
    "        self._pending = line\n"
    "        self.respond('332 Need account for login.')\n"
    "    def ftp_ACCT(self, line):\n"
    "        if line != 'ledger':\n"
    "            self.respond('530 Not that account.')\n"
    "            return\n"
    "        FTPHandler.ftp_PASS(self, self._pending)\n"
    "AccountHandler.authorizer = a\n"
    "AccountHandler.permit_foreign_addresses = False\n"
    "AccountHandler.auth_failed_timeout = 0\n"
    "h = AccountHandler\n";

class VnftpLogin : public VnftpSession {
 protected:
  // dir_ is the directory the server offers. Files have to be there before the login, because the
  // remote list is filled right after it.
  void WriteServerFile(const std::string& name) { std::ofstream(dir_ + "/" + name) << "data\n"; }
};

TEST_F(VnftpLogin, UserAndPasswordLogInAndTheRemoteDirectoryIsListed) {
  StartServer({{"alice", "secret"}});
  WriteServerFile("alpha.txt");
  WriteServerFile("beta.bin");
  Start();
  ConnectThroughDialog("alice", "secret");
  bool in = WaitLoggedIn();
  // Collects each dialog and box shown so far, so that a failed login reports what the program
  // said and not merely that the wait ran out.
  std::string seen;
  for (const auto& x : Shown()) seen += x.caption + ":" + x.text + "|";
  ASSERT_TRUE(in) << TextOf(PaneControl(1, 148)) << " status " << TextOf(Control(59393)) << " seen " << seen;
  // The login is complete before the listing has arrived, so the test waits for the count first
  // and then compares the names.
  EXPECT_TRUE(WaitUntil([&] { return ListItems(PaneControl(1, 186)).size() == 2; }));
  EXPECT_EQ(ListItems(PaneControl(1, 186)), (std::vector<std::string>{"alpha.txt", "beta.bin"}));
  EXPECT_NE(TextOf(frame_).find("127.0.0.1"), std::string::npos) << "the host joins the title: " << TextOf(frame_);
  EXPECT_EQ(TextOf(PaneControl(1, 148)), "/") << "the remote pane shows the server's directory";
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(VnftpLogin, TheProtocolLogNeverShowsThePasswordOrAccount) {
  StartServer({{"alice", "s3cr3tword"}}, kAccountServer);
  Start();
  // The log window is opened before the connect, so that the login exchange takes place while it
  // is there to receive the lines.
  ASSERT_TRUE(win16test::ChooseMenuItem(frame_, {"View", "Protocol Log"}));
  Settle();
  HWND log = win16test::FindWindowBy({"", "Protocol Log"});
  ASSERT_TRUE(log);
  // With the account given in the connect dialog, the server's 332 is answered without a prompt.
  // The password and the account both travel to the server, so both could turn up in the log.
  ConnectThroughDialog("alice", "s3cr3tword", "ledger");
  ASSERT_TRUE(WaitLoggedIn());
  std::vector<std::string> lines = ListItems(Control(107, log));
  // An empty log would pass the loop below without a single check.
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("s3cr3tword"), std::string::npos) << line;
    EXPECT_EQ(line.find("ledger"), std::string::npos) << line;
  }
}

TEST_F(VnftpLogin, AServerThatAsksForAnAccountGetsItFromThePrompt) {
  StartServer({{"alice", "secret"}}, kAccountServer);
  Start();
  // Registered before the connect, because the prompt opens in the middle of the login, once the
  // server has answered PASS with 332.
  ExpectDialog("Account", [](HWND d) {
    win16test::SetText(d, 129, "ledger");
    win16test::Press(d, IDOK);
  });
  ConnectThroughDialog("alice", "secret");
  ASSERT_TRUE(WaitLoggedIn());
  bool prompted = false;
  // Shown() holds message boxes as well as dialogs, so the dialog flag is checked along with the
  // caption.
  for (const auto& s : Shown()) prompted |= s.dialog && s.caption == "Account";
  EXPECT_TRUE(prompted) << "the account prompt was shown";
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(VnftpLogin, AWrongPasswordSaysSoAndCancelLeavesTheSessionUnconnected) {
  StartServer({{"alice", "secret"}});
  Start();
  // Set before the connect so that the box about the refused password is cancelled as soon as it
  // opens.
  AnswerBoxes(IDCANCEL);
  ConnectThroughDialog("alice", "wrong");
  ASSERT_TRUE(WaitUntil([&] { return BoxShown("The server refused the password."); }));
  Settle();
  // A completed login puts the host into the frame title, so its absence is the visible sign that
  // no session was opened.
  EXPECT_EQ(TextOf(frame_).find("127.0.0.1"), std::string::npos);
  // Connect is offered again: the session is not connected.
  EXPECT_TRUE(win16test::ChooseMenuItem(frame_, {"Session", "Connect..."}));
}

TEST_F(VnftpLogin, ALostConnectionIsReportedAndTheSessionReset) {
  StartServer({{"alice", "secret"}});
  Start();
  ConnectThroughDialog("alice", "secret");
  ASSERT_TRUE(WaitLoggedIn());
  // Ending the server process breaks the connection from the far side while the session is idle.
  // No command is under way, so the program has to notice the loss by itself.
  server_.Stop();
  ASSERT_TRUE(WaitUntil([&] { return BoxShown("The connection has been closed."); }, 20000))
      << ::testing::PrintToString(BoxTexts());
  EXPECT_TRUE(BoxShown("The connection to the server has been lost."));
  Settle();
  // The reset clears what the login had filled in: the remote list is empty and the title is back
  // to "Untitled".
  EXPECT_TRUE(ListItems(PaneControl(1, 186)).empty());
  EXPECT_NE(TextOf(frame_).find("Untitled"), std::string::npos) << TextOf(frame_);
}

TEST_F(VnftpLogin, ClosingWhileConnectedEndsTheProgramAndTheConnection) {
  StartServer({{"alice", "secret"}});
  Start();
  ConnectThroughDialog("alice", "secret");
  ASSERT_TRUE(WaitLoggedIn());
  PostMessage(frame_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !Running(); }));
  // An idle connection does not hold up the close: no box appears, unlike a close while an
  // operation is running.
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace

namespace {

TEST_F(VnftpLogin, WithoutAUserNameThePromptAsksAndCancelConnectsNothing) {
  StartServer({{"alice", "secret"}});
  Start();
  ExpectDialog("User Name", [](HWND d) { win16test::Press(d, IDCANCEL); });
  ConnectThroughDialog("", "secret");
  // The checks after this wait are about things that must not happen, and they would also pass
  // before the prompt had opened. Waiting for the dialog first gives them meaning.
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& s : Shown())
      if (s.dialog && s.caption == "User Name") return true;
    return false;
  }));
  Settle();
  EXPECT_EQ(TextOf(frame_).find("127.0.0.1"), std::string::npos);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(VnftpLogin, RetryAfterAWrongPasswordPromptsForEverythingAgain) {
  StartServer({{"alice", "secret"}});
  Start();
  AnswerBoxes(IDRETRY);
  // Retry starts again with the user name and then the password, and both handlers are in place
  // before the connect. The password handler supplies the right one; reusing "wrong" from the
  // connect dialog would be refused again.
  ExpectDialog("User Name", [](HWND d) {
    win16test::SetText(d, 129, "alice");
    win16test::Press(d, IDOK);
  });
  ExpectDialog("Password", [](HWND d) {
    win16test::SetText(d, 129, "secret");
    win16test::Press(d, IDOK);
  });
  ConnectThroughDialog("alice", "wrong");
  ASSERT_TRUE(WaitLoggedIn()) << ::testing::PrintToString(BoxTexts());
  EXPECT_TRUE(BoxShown("The server refused the password."));
  // No file was written to the server's directory in this test, so even a successful login leaves
  // the remote list empty.
  EXPECT_EQ(ListItems(PaneControl(1, 186)).size(), 0u);
}

}  // namespace

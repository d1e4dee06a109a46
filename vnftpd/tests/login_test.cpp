// Logins to the running program: the password compared exactly, a bare
// PASS never logging in, names found without regard to case, the
// single-login rule with two clients, an account without a usable home
// getting no file access; the session windows that open and close with
// their logs, the password never in them.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "program_fixture.h"

namespace vnftpdtest {
namespace {

namespace fs = std::filesystem;

// The fixture starts VNFTPD before each test with six accounts that differ in one property each.
// The scripts write replies to a file, which the test compares as a whole. Where a test must look
// at windows while a client is still logged in, the script stops in step() and goes on only after
// Release(), so WaitForStep() has to come before the look and Release() after it.
class Logins : public ProgramTest {
 protected:
  std::vector<Account> Accounts() const override {
    // The four numbers are single, keep, read and write, in the order of Account. Only solo sets
    // single, only keeper sets keep, and guest has an empty password. The homes of nohome and
    // relhome are unusable in two ways: one is empty, the other names an existing directory but
    // without a drive.
    return {{"anna", "Secret", "C:\\FTP\\ANNA", 0, 0, 2, 2},
            {"solo", "one", "C:\\FTP\\ANNA", 1, 0, 2, 1},
            {"keeper", "k", "C:\\FTP\\ANNA", 0, 1, 2, 1},
            {"guest", "", "C:\\FTP\\ANNA", 0, 0, 2, 1},
            {"nohome", "n", "", 0, 0, 0, 0},
            {"relhome", "n", "FTP\\ANNA", 0, 0, 0, 0}};
  }
  // The base SetUp comes first because C() needs the session it creates. The program is started
  // last, when its files are in place.
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(C("FTP/ANNA"));
    std::ofstream(C("FTP/ANNA/hello.txt")) << "hello";
    // This file lies outside C:\FTP\ANNA and does exist, so a refusal to read it comes from the
    // permissions and not from a missing file.
    std::ofstream(C("top.txt")) << "top";
    StartProgram();
  }
};

// A failed PASS uses up the USER before it: after "secret" is refused, even the right password
// gets 503 until USER is sent again. The 230 after PASS shows the stored name, anna, while the one
// given straight after USER repeats the name as sent, ANNA. The guest, whose password is empty, is
// logged in by USER alone, so no PASS is sent for it.
TEST_F(Logins, PasswordsAreComparedExactlyAndABarePassNeverLogsIn) {
  ASSERT_EQ(RunPython(R"PY(
r = Raw()
out("bare", r.cmd("PASS Secret"))
out("list", r.cmd("NLST"))
out("user", r.cmd("USER ANNA"))
out("case", r.cmd("PASS secret"))
out("again", r.cmd("PASS Secret"))
out("unknown", r.cmd("USER nobody"))
out("unknown", r.cmd("PASS x"))
out("user", r.cmd("USER Anna"))
out("right", r.cmd("PASS Secret"))
out("pwd", r.cmd("PWD"))
out("again", r.cmd("USER ANNA"))
out("cwd", r.cmd("CWD C:\\"))
r.close()
r = Raw()
out("guest", r.cmd("USER GUEST"))
out("guest", r.cmd("PWD"))
r.close()
)PY"),
            0)
      << Log();
  EXPECT_EQ(Output(),
            "bare 530 Login incorrect.\n"
            "list 530 Please login with USER and PASS.\n"
            "user 331 Password required for ANNA.\n"
            "case 530 Login incorrect.\n"
            "again 503 Login with USER first.\n"
            "unknown 331 Password required for nobody.\n"
            "unknown 530 Login incorrect.\n"
            "user 331 Password required for Anna.\n"
            "right 230 User anna logged in.\n"
            "pwd 257 \"C:\\FTP\\ANNA\" is current directory.\n"
            "again 230 User ANNA logged in.\n"
            "cwd 550 C:\\: permission denied.\n"
            "guest 230 User GUEST logged in.\n"
            "guest 257 \"C:\\FTP\\ANNA\" is current directory.\n");
}

TEST_F(Logins, ASingleLoginAccountIsLoggedInOnceAtATime) {
  // The name "first" gives this client its own script and first.txt. RunPython below uses peer.py
  // and out.txt, so the two can run side by side without overwriting each other.
  auto first = StartPython(R"PY(
f = connect("solo", "one")
out("first", f.pwd())
step("in")
f.quit()
out("first gone")
)PY",
                           "first");
  ASSERT_TRUE(WaitForStep("in")) << first.Output();
  ASSERT_EQ(RunPython(R"PY(
r = Raw()
out(r.cmd("USER solo"))
r.close()
)PY"),
            0)
      << Log();
  // The refusal answers USER itself, before a password is asked for.
  EXPECT_EQ(Output(), "550 Rejected. Only one user 'solo' can login.\n");
  Release("in");
  ASSERT_EQ(Serve(first), 0) << first.Output();
  // The client's exit does not show that the program has finished with the session, so the window
  // must be gone before the account is tried again.
  ASSERT_TRUE(win16test::PumpUntil([&] { return SessionWindowOf("solo") == 0; })) << "its window closed";
  ASSERT_EQ(RunPython(R"PY(
f = connect("solo", "one")
out(f.pwd())
f.quit()
)PY"),
            0)
      << Log();
  EXPECT_EQ(Output(), "C:\\FTP\\ANNA\n") << "logged in again once the first has gone";
}

// Each account logs in normally and is refused afterwards, file by file. Both the bare name and
// the full path of top.txt are tried, so neither way of naming it gets round the missing home.
TEST_F(Logins, AnAccountWithoutAUsableHomeHasNoFileAccess) {
  ASSERT_EQ(RunPython(R"PY(
for name in ["nohome", "relhome"]:
    f = connect(name, "n")
    out(name, reply(f, "RETR top.txt"), reply(f, "RETR C:\\top.txt"), reply(f, "CWD C:\\"), reply(f, "STOR x.txt"))
    f.quit()
)PY"),
            0)
      << Log();
  EXPECT_EQ(Output(),
            "nohome 550 top.txt: Read permission denied. 550 C:\\top.txt: Read permission denied. "
            "550 C:\\: permission denied. 550 x.txt: Write permission denied.\n"
            "relhome 550 top.txt: Read permission denied. 550 C:\\top.txt: Read permission denied. "
            "550 C:\\: permission denied. 550 x.txt: Write permission denied.\n");
  EXPECT_FALSE(fs::exists(C("x.txt")));
  EXPECT_FALSE(fs::exists(C("FTP/x.txt")));
}

// USER and PASS go out in a single send, so the program must split the two lines itself and answer
// them in order. The window handle is taken while the client waits in step(), because for an
// account without keep the window is gone soon after QUIT.
TEST_F(Logins, SessionWindowsOpenWithTheirLogsAndCloseUnlessKept) {
  auto client = StartPython(R"PY(
r = Raw()
r.send("USER anna\r\nPASS Secret\r\n")
out(r.line()); out(r.line())
step("in")
out(r.cmd("NOOP"))
out(r.cmd("QUIT"))
r.close()
)PY",
                            "anna");
  ASSERT_TRUE(WaitForStep("in")) << client.Output();
  HWND anna = SessionWindowOf("anna - 127.0.0.1");
  ASSERT_NE(anna, 0) << "a window captioned with the account and the client's address";
  EXPECT_TRUE(IsIconic(anna)) << "the new window starts minimized";
  Release("in");
  ASSERT_EQ(Serve(client), 0) << client.Output();
  EXPECT_EQ(Output("anna.txt"), "331 Password required for anna.\n230 User anna logged in.\n200 OK.\n221 Goodbye.\n");
  // IsWindow() is asked about the old handle, so another window with the same caption could not
  // hide the closing.
  ASSERT_TRUE(win16test::PumpUntil([&] { return !IsWindow(anna); })) << "closed when its client left";
}

// The client is held in step() while the second window opens. Its PWD and NOOP afterwards show
// that its own session still answers, and the empty log of the other window shows that nothing was
// diverted there.
TEST_F(Logins, AFileNewOfItsOwnTakesOverNoClient) {
  auto client = StartPython(R"PY(
f = connect("anna", "Secret")
step("in")
out(f.pwd())
out(f.sendcmd("NOOP"))
f.quit()
)PY",
                            "peer");
  ASSERT_TRUE(WaitForStep("in")) << client.Output();
  ASSERT_EQ(SessionWindows().size(), 1u);
  PostMessage(MainWindow(), WM_COMMAND, 0xE100, 0);  // File New, as a key or a program would send it
  ASSERT_TRUE(win16test::PumpUntil([&] { return SessionWindows().size() == 2; }));
  HWND anna = SessionWindowOf("anna");
  ASSERT_NE(anna, 0);
  Release("in");
  ASSERT_EQ(Serve(client), 0) << client.Output();
  EXPECT_EQ(Output(), "C:\\FTP\\ANNA\n200 OK.\n");
  for (HWND w : SessionWindows()) {
    if (w != anna) {
      EXPECT_TRUE(LogOf(w).empty()) << "the window of its own holds no client";
    }
  }
}

// Each NOOP logs two lines, the command and "200 OK.", so 210 of them make 420 lines and push the
// oldest ones out of the log. HELP comes last so that the end of the log is known: the last 200,
// the command, and the first line of its answer.
TEST_F(Logins, TheLogKeepsItsLast401Lines) {
  auto client = StartPython(R"PY(
f = connect("anna", "Secret")
for i in range(210):
    f.sendcmd("NOOP")
f.sendcmd("HELP")
step("many")
f.quit()
)PY",
                            "peer");
  ASSERT_TRUE(WaitForStep("many")) << client.Output();
  HWND anna = SessionWindowOf("anna");
  ASSERT_NE(anna, 0);
  std::vector<std::string> log = LogOf(anna);
  EXPECT_EQ(log.size(), 401u);
  // The size check above does not stop the test, so this one does: with fewer than three lines,
  // size() - 3 would wrap round to a huge index.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "200 OK.");
  EXPECT_EQ(log[log.size() - 2], "HELP");
  EXPECT_EQ(log.back(), "214-The following commands are recognized, * => unimplemented")
      << "the whole help text, one notice, as its first line";
  Release("many");
  ASSERT_EQ(Serve(client), 0) << client.Output();
}

// Four clients waiting at once fill the three look-outs and the slot the
// kept window holds again, so one of them is served by that window.
TEST_F(Logins, AKeptWindowStaysAndItsNextClientMustLogIn) {
  // The script stops at "gone" after its first session, so the kept window can be found and its
  // log checked before the four new clients arrive.
  auto client = StartPython(R"PY(
f = connect("keeper", "k")
f.sendcmd("NOOP")
f.quit()
step("gone")
clients = [Raw() for i in range(4)]
for r in clients:
    out(r.cmd("USER keeper"), r.cmd("PASS wrong"), r.cmd("NLST"))
for r in clients:
    r.close()
)PY",
                            "peer");
  ASSERT_TRUE(WaitForStep("gone")) << client.Output();
  HWND keeper = SessionWindowOf("keeper");
  ASSERT_NE(keeper, 0) << "a kept window stays";
  ASSERT_TRUE(win16test::PumpUntil([&] {
    auto log = LogOf(keeper);
    return !log.empty() && log.back() == "keeper logged out.";
  })) << testing::PrintToString(LogOf(keeper));
  Release("gone");
  ASSERT_EQ(Serve(client), 0) << client.Output();
  // The count must stay at one: the new clients never log in, so none of them may add a second
  // "keeper logged out." The other half of the condition waits until the window has answered its
  // new client's NLST.
  ASSERT_TRUE(win16test::PumpUntil([&] {
    auto log = LogOf(keeper);
    return std::count(log.begin(), log.end(), "keeper logged out.") == 1 &&
           std::find(log.begin(), log.end(), "530 Please login with USER and PASS.") != log.end();
  })) << testing::PrintToString(LogOf(keeper)) << Output();
  std::vector<std::string> log = LogOf(keeper);
  // The window's log begins where it took the client over from its look-out.
  std::vector<std::string> expected = {"230 User keeper logged in.", "NOOP", "200 OK.", "QUIT", "221 Goodbye.",
                                       "keeper logged out.", "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready",
                                       "USER keeper", "331 Password required for keeper.", "PASS",
                                       "530 Login incorrect.", "NLST", "530 Please login with USER and PASS."};
  ASSERT_GE(log.size(), expected.size());
  // Only the 13 expected lines are compared and later ones are ignored. The size check before it
  // is needed because std::equal takes the length from the first range alone.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), log.begin())) << testing::PrintToString(log);
  for (const std::string& line : log) EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
  std::string refused = "331 Password required for keeper. 530 Login incorrect. 530 Please login with USER and PASS.\n";
  // It is not known which of the four clients the kept window takes, so all four must get the same
  // refusals.
  EXPECT_EQ(Output(), refused + refused + refused + refused) << "the client in the kept window's slot must log in";
}

}  // namespace
}  // namespace vnftpdtest

// Logins and rights: refused logins, denied reads and writes, commands
// before login, the single-login rule and QUIT, and the rule that only the
// application's explicit permission lets a command go ahead.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

class FtpdLoginRules : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->AddAccount({"guest", "", true, false});
    app_->AddAccount({"blind", "pw", false, true});
    app_->AddAccount({"solo", "pw", true, true, true});
    app_->ReserveSlots(3);
  }
};

TEST_F(FtpdLoginRules, RefusedLoginsAndCommandsBeforeLogin) {
  std::ofstream(Home("keep.txt")) << "keep";
  int status = RunPython(R"PY(
r = Raw()
out(r.line())
out(r.cmd("USER anna"))
out(r.cmd("PASS wrong"))
out(r.cmd("DELE keep.txt"))
out(r.cmd("RETR keep.txt"))
out(r.cmd("PWD"))
out(r.cmd("USER nobody"))
out(r.cmd("PASS anything"))
out(r.cmd("PASS"))
out(r.cmd("user ANNA"))
out(r.cmd("pass secret"))
out(r.cmd("USER guest"))
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n"
            "331 Password required for anna.\n"
            "530 Login incorrect.\n"
            "530 Please login with USER and PASS.\n"
            "530 Please login with USER and PASS.\n"
            "530 Please login with USER and PASS.\n"
            "331 Password required for nobody.\n"
            "530 Login incorrect.\n"
            "503 Login with USER first.\n"
            "331 Password required for ANNA.\n"
            "230 User anna logged in.\n"
            "230 User guest logged in.\n");
  EXPECT_TRUE(std::filesystem::exists(Home("keep.txt")));
  // Commands refused for want of a login never reached the application.
  for (int code : app_->slots()[0].codes)
    EXPECT_TRUE(code == FTPD_CMD_USER || code == FTPD_CMD_PASS || code == FTPD_CMD_LOG || code == FTPD_CMD_QUIT)
        << code;
}

TEST_F(FtpdLoginRules, DeniedReadAndWrite) {
  std::ofstream(Home("file.txt")) << "original";
  std::ofstream(Work("new.txt")) << "new";
  int status = RunPython(R"PY(
f = connect("guest", "")
def refused(fn, *args):
    try:
        fn(*args)
    except ftplib.error_perm as e:
        out(e)
        return
    raise AssertionError("not refused: %r" % (args,))
with open(os.path.join(WORK, "new.txt"), "rb") as fh:
    refused(f.storbinary, "STOR file.txt", fh)
with open(os.path.join(WORK, "new.txt"), "rb") as fh:
    refused(f.storbinary, "APPE file.txt", fh)
refused(f.delete, "file.txt")
refused(f.sendcmd, "RNFR file.txt")
refused(f.sendcmd, "RNTO other.txt")
refused(f.sendcmd, "MKD dir")
refused(f.sendcmd, "RMD dir")
f.quit()
f = connect("blind", "pw")
refused(f.retrbinary, "RETR file.txt", lambda b: None)
refused(f.retrlines, "LIST")
refused(f.retrlines, "NLST")
refused(f.cwd, "/")
out(f.pwd())
f.quit()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "550 file.txt: Write permission denied.\n"
            "550 file.txt: Write permission denied.\n"
            "550 file.txt: Delete permission denied.\n"
            "550 file.txt: Write permission denied.\n"
            "550 other.txt: Write permission denied.\n"
            "550 dir: permission denied.\n"
            "550 dir: permission denied.\n"
            "550 file.txt: Read permission denied.\n"
            "550 : Read permission denied.\n"
            "550 : Read permission denied.\n"
            "550 /: permission denied.\n"
            "/\n");
  std::ifstream in(Home("file.txt"));
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "original");
  EXPECT_FALSE(std::filesystem::exists(Home("dir")));
}

TEST_F(FtpdLoginRules, SingleLoginIsDecidedAtPassAndQuitLogsOutCompletely) {
  std::ofstream(Home("file.txt")) << "data";
  int status = RunPython(R"PY(
first = Raw(); first.line()
assert first.cmd("USER solo").startswith("331")
assert first.cmd("PASS pw").startswith("230")
second = Raw(); second.line()
out(second.cmd("USER solo"))
# The application would take this password: the engine must not.
out(second.cmd("PASS pw"))
out(second.cmd("DELE file.txt"))
out(first.cmd("QUIT"))
# After QUIT nothing runs with the account's rights.
first.send("DELE file.txt\r\n")
out(repr(first.f.read()))
first.close()
second.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "550 Rejected. Only one user 'solo' can login.\n"
            "530 Login incorrect.\n"
            "530 Please login with USER and PASS.\n"
            "221 Goodbye.\n"
            "b''\n");
  EXPECT_TRUE(std::filesystem::exists(Home("file.txt")));
}

// Every answer but the explicit permission refuses: 0 (also what a
// destroyed window gives), an unknown number, a look-out window's 13.
class FtpdFailClosed : public FtpdLoginRules, public ::testing::WithParamInterface<int> {};

TEST_P(FtpdFailClosed, OnlyTheExplicitPermissionLetsACommandGoAhead) {
  for (int code : {FTPD_CMD_RETR, FTPD_CMD_STOR, FTPD_CMD_RNFR, FTPD_CMD_RNTO, FTPD_CMD_DELE, FTPD_CMD_CWD,
                   FTPD_CMD_LIST, FTPD_CMD_NLST, FTPD_CMD_MKD, FTPD_CMD_RMD, FTPD_CMD_PWD})
    app_->Override(code, GetParam());
  std::ofstream(Home("file.txt")) << "original";
  std::filesystem::create_directory(Home("dir"));
  // A plain "handled" is the permission of a listing and of PWD.
  std::string commands = GetParam() == FTPD_HANDLED ? "[]" : R"(["LIST", "NLST", "PWD"])";
  int status = RunPython("LISTINGS = " + commands + R"PY(
r = Raw(); r.line()
assert r.cmd("USER anna").startswith("331")
assert r.cmd("PASS secret").startswith("230")
listener, port = r.listener()
assert r.cmd(port).startswith("200")
listener.settimeout(0.5)
for command in ["RETR file.txt", "STOR file.txt", "APPE file.txt", "RNFR file.txt",
                "RNTO moved.txt", "DELE file.txt", "CWD dir", "MKD new", "RMD dir"] + LISTINGS:
    reply = r.cmd(command)
    out(command, "->", reply[:3])
    assert reply[0] == "5", (command, reply)
try:
    listener.accept()
    raise AssertionError("a data connection was opened")
except socket.timeout:
    pass
r.close()
)PY");
  ASSERT_EQ(status, 0) << Output();
  std::ifstream in(Home("file.txt"));
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "original");
  EXPECT_FALSE(std::filesystem::exists(Home("moved.txt")));
  EXPECT_FALSE(std::filesystem::exists(Home("new")));
  EXPECT_TRUE(std::filesystem::exists(Home("dir")));
}

INSTANTIATE_TEST_SUITE_P(FtpdVerdicts, FtpdFailClosed, ::testing::Values(0, 99, FTPD_NOT_LOGGED_IN, FTPD_HANDLED));

TEST_F(FtpdLoginRules, ADestroyedApplicationWindowRefusesEverything) {
  std::ofstream(Home("file.txt")) << "original";
  auto client = StartPython(R"PY(
r = Raw(); r.line()
assert r.cmd("USER anna").startswith("331")
assert r.cmd("PASS secret").startswith("230")
step("destroy")
for command in ["DELE file.txt", "RNFR file.txt", "MKD new"]:
    out(r.cmd(command))
r.close()
)PY");
  ASSERT_TRUE(WaitForStep("destroy"));
  DestroyWindow(app_->slots()[0].hwnd);
  app_->slots()[0].hwnd = 0;
  Release("destroy");
  ASSERT_EQ(Serve(client), 0);
  EXPECT_EQ(Output(),
            "550 file.txt: Delete permission denied.\n"
            "550 file.txt: Write permission denied.\n"
            "550 new: permission denied.\n");
  EXPECT_TRUE(std::filesystem::exists(Home("file.txt")));
}

}  // namespace
}  // namespace ftpdtest

// A whole session of Python's ftplib in active mode against the engine:
// login, directories, transfers both ways, listings, rename, delete, help.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

class FtpdFtplibSession : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(3);
  }
};

TEST_F(FtpdFtplibSession, EveryCommandOfAClientSession) {
  win16test::WriteRandomFile(Home("data.bin"), 1 << 20, 7);
  win16test::WriteRandomFile(Work("up.bin"), 3 * 100000 + 17, 8);
  int status = RunPython(R"PY(
f = connect()
out(f.getwelcome())
out(f.login("anna", "secret"))
assert f.pwd() == "/", f.pwd()
out(f.sendcmd("MKD sub"))
out(f.cwd("sub"))
assert f.pwd() == "/sub", f.pwd()
out(f.cwd(".."))
with open(os.path.join(WORK, "up.bin"), "rb") as fh:
    out(f.storbinary("STOR up.bin", fh))
with open(os.path.join(WORK, "up.bin"), "rb") as fh:
    out(f.storbinary("STOR up2.bin", fh))
with open(os.path.join(WORK, "down.bin"), "wb") as fh:
    out(f.retrbinary("RETR data.bin", fh.write))
out("NLST", sorted(f.nlst()))
lines = []
out(f.retrlines("LIST", lines.append))
for l in sorted(lines):
    out("LINE", l)
out(f.sendcmd("RNFR up2.bin"))
out(f.sendcmd("RNTO moved.bin"))
out(f.delete("moved.bin"))
out(f.sendcmd("RMD sub"))
out(f.sendcmd("HELP"))
out(f.sendcmd("NOOP"))
out(f.sendcmd("TYPE A"))
out(f.quit())
)PY");
  ASSERT_EQ(status, 0) << Output();
  std::string out = Output();
  EXPECT_NE(out.find("220 Vantrel Pelmor 3.3 (Windows 3.10) FTP server ready\n"), std::string::npos) << out;
  EXPECT_NE(out.find("230 User anna logged in.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("250 MKD command successful.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("250 CWD command successful.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("226 Transfer complete.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("226 Transfer completed.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("NLST ['data.bin', 'sub', 'up.bin', 'up2.bin']\n"), std::string::npos) << out;
  EXPECT_NE(out.find("226 LIST command okay.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("LINE data.bin               1048576  "), std::string::npos) << out;
  EXPECT_NE(out.find("LINE sub                      <DIR>  "), std::string::npos) << out;
  EXPECT_NE(out.find("350 File exists, ready for destination name.\n200 RNTO command okay.\n"
                     "200 DELE command okay.\n250 RMD command successful.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("214-The following commands are recognized, * => unimplemented\n"
                     "PASS    ACCT*   REIN*   USER    QUIT    PORT    \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("XPWD    MKD     RMD     PWD     XCUP*   \n214 End of help list\n200 OK.\n"
                     "200 Type set to ASCII.\n221 Goodbye.\n"),
            std::string::npos)
      << out;

  EXPECT_EQ(win16test::Sha256OfFile(Work("down.bin")), win16test::Sha256OfFile(Home("data.bin")));
  EXPECT_EQ(win16test::Sha256OfFile(Home("up.bin")), win16test::Sha256OfFile(Work("up.bin")));
  EXPECT_FALSE(std::filesystem::exists(Home("moved.bin")));
  EXPECT_FALSE(std::filesystem::exists(Home("up2.bin")));
  EXPECT_FALSE(std::filesystem::exists(Home("sub")));

  // The application saw every line, the password masked, and every reply.
  const auto& log = app_->slots()[0].log;
  EXPECT_NE(std::find(log.begin(), log.end(), "PASS"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "USER anna"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "221 Goodbye.\r\n"), log.end());
  for (auto& line : log) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
}  // namespace ftpdtest

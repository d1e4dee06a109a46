// The command reader and dispatcher with a client of our own: letter case,
// lines split over packets, unknown and empty lines, quoting, several lines
// in one packet, over-long lines, and names that hold blanks.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

// Sends raw command lines from a scripted client and checks the exact replies, then the files that
// the commands should have left or removed. The tests follow a line from its arrival in pieces,
// through its splitting into words, to the handler's answer. Set-up adds the account anna and
// reserves three slots, but stops early if the base set-up failed.
class FtpdCommandReader : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(3);
  }
};

// The commands up to XCUP are sent before any login, so the parameter checks of TYPE, STRU and
// MODE must answer without one. Those that need a login follow the USER, PASS and NOOP sent
// together, whose three replies must come in the order of the lines. Only the first 12 characters
// of the RNTO reply are kept, exactly "553 rename: ", so the error text after them is left open.
TEST_F(FtpdCommandReader, LinesAreFoundWordsSplitAndCommandsLookedUp) {
  int status = RunPython(R"PY(
r = Raw(); r.line()
out(r.cmd("noop"))
r.send("NO"); time.sleep(0.2); r.send("OP\r\n")
out(r.line())
out(r.cmd("FOO bar"))
out(r.cmd(""))
out(r.cmd("TYPE L 8"))
out(r.cmd("TYPE i"))
out(r.cmd("TYPE"))
out(r.cmd("TYPE X"))
out(r.cmd("STRU F"))
out(r.cmd("STRU R"))
out(r.cmd("STRU"))
out(r.cmd("MODE s"))
out(r.cmd("MODE B"))
out(r.cmd("MODE Z"))
out(r.cmd("PASV"))
out(r.cmd("XCUP"))
# Several lines in one packet are each carried out.
r.send("USER anna\r\nPASS secret\r\nNOOP\r\n")
out(r.line()); out(r.line()); out(r.line())
out(r.cmd("CWD"))
out(r.cmd("MKD"))
out(r.cmd("RMD"))
out(r.cmd("RNFR"))
out(r.cmd("RETR"))
out(r.cmd("STOR"))
out(r.cmd("DELE"))
out(r.cmd("XPWD"))
out(r.cmd("RNTO x")[:12])
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "200 OK.\n"
            "200 OK.\n"
            "500 'FOO bar': command not understood.\n"
            "500 '': command not understood.\n"
            "504 Type not implemented: L\n"
            "200 Type set to IMAGE.\n"
            "501 TYPE command needs parameter.\n"
            "501 Unknown type: X\n"
            "200 Structure set to FILE.\n"
            "504 We only support FILE structure.\n"
            "501 STRU command requires parameter.\n"
            "200 Mode set to STREAM.\n"
            "504 We only support STREAM mode.\n"
            "501 Unknown mode: Z\n"
            "502 Command not implemented.\n"
            "502 Command not implemented.\n"
            "331 Password required for anna.\n"
            "230 User anna logged in.\n"
            "200 OK.\n"
            "550 : CWD requires parameter.\n"
            "550 : MKD requires parameter.\n"
            "550 : RMD requires parameter.\n"
            "501 RNFR command needs parameter.\n"
            "501 RETR command needs parameter.\n"
            "501 STOR command needs parameter.\n"
            "501 DELE command needs parameter.\n"
            "257 \"/\" is current directory.\n"
            "553 rename: \n");
}

// The file "important" stands beside "important notes" so that a name cut at its blank would
// delete the wrong one. Existing names with blanks can be deleted and entered, while new ones are
// refused. For STOR the refusal comes only after the data connection is made, so the client
// accepts that connection before it reads the second reply.
TEST_F(FtpdCommandReader, NamesWithBlanksAreTakenWhole) {
  std::ofstream(Home("important")) << "keep me";
  std::ofstream(Home("important notes")) << "old notes";
  std::filesystem::create_directory(Home("old dir"));
  int status = RunPython(R"PY(
r = Raw(); r.line()
r.cmd("USER anna"); r.cmd("PASS secret")
# New names with blanks are no DOS names: refused whole, never cut at a blank.
for command in ("STOR my file.txt", 'STOR "quoted name.txt"'):
    l, port = r.listener()
    r.cmd(port)
    out(r.cmd(command))
    c, _ = l.accept()
    out(r.line())
    c.close(); l.close()
out(r.cmd("DELE important notes"))
out(r.cmd("MKD new dir"))
out(r.cmd("CWD old dir"))
out(r.cmd("PWD"))
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "150 Opening data connection\n"
            "550 my file.txt :open file failed\n"
            "150 Opening data connection\n"
            "550 quoted name.txt :open file failed\n"
            "200 DELE command okay.\n"
            "551 Unable to make directory\n"
            "250 CWD command successful.\n"
            "257 \"/old dir\" is current directory.\n");
  // The list holds the first words "my", "quoted" and "new" as well as the whole names, since a
  // cut name would have created one of those.
  for (const char* name : {"my file.txt", "my", "quoted name.txt", "quoted", "important notes", "new dir", "new"})
    EXPECT_FALSE(std::filesystem::exists(Home(name))) << name;
  EXPECT_TRUE(std::filesystem::exists(Home("important")));
}

// "NOOP " and 295 letters make 300 characters without a line end, so the line is refused before
// its tail arrives. The tail must be thrown away up to its CR LF; otherwise " DELE victim" could
// be read as a command.
TEST_F(FtpdCommandReader, AnOverLongLineIsRefusedAndItsTailNeverRuns) {
  std::ofstream(Home("victim")) << "keep";
  int status = RunPython(R"PY(
r = Raw(); r.line()
assert r.cmd("USER anna").startswith("331")
assert r.cmd("PASS secret").startswith("230")
# 300 characters without a line end, then a tail that looks like a command.
r.send("NOOP " + "x" * 295)
time.sleep(0.2)
r.send("y" * 50 + " DELE victim\r\n")
out(r.line())
out(r.cmd("NOOP"))
out(r.cmd("USER " + "n" * 290))
r.close()
)PY");
  ASSERT_EQ(status, 0);
  std::string out = Output();
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), "500 Command line too long.\n");
  // The next NOOP is answered normally, which shows that discarding stopped at the end of the long
  // line.
  EXPECT_NE(out.find("\n200 OK.\n"), std::string::npos) << out;
  // A long reply is cut to the reply line's size, still ended by CR LF.
  std::string last = out.substr(out.rfind("331 "));
  // The USER line has 295 characters and is accepted, but its full reply would be 26 characters of
  // text, 290 of name and a full stop, 317 in all, so it has to be cut.
  EXPECT_LE(last.size(), 148u) << last;
  EXPECT_TRUE(std::filesystem::exists(Home("victim")));
  for (auto& line : app_->all_log()) EXPECT_LE(line.size(), 300u);
}

}  // namespace
}  // namespace ftpdtest

// What real clients found: long host names that listings did not show, a
// password retried without USER, an upload without a usable PORT, NLST's
// final reply as curl reads it, lines ended by a bare LF, a client's control
// characters echoed in replies, and many clients connecting at once.
#include "engine_fixture.h"

#include <chrono>
#include <thread>

namespace ftpdtest {
namespace {

// Drives the engine with scripted Python clients and with curl, and compares what they print with
// the expected replies. Some tests also look at the files left behind or at the application's log,
// because a correct reply alone would not show that a file was spared. Each test starts with the
// account anna and three reserved slots, unless the base set-up failed, in which case the
// application object is not touched.
class FtpdClientFindings : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(3);
  }
};

TEST_F(FtpdClientFindings, LongHostNamesAreListedAndFetchedByTheirAliases) {
  std::ofstream(Home("probe_list.txt")) << "probe";
  std::ofstream(Home("my file.txt")) << "blank name";
  std::ofstream(Home("PLAIN.TXT")) << "plain";
  int status = RunPython(R"PY(
import re
f = connect("anna", "secret")
names = f.nlst()
out(len(names), "plain.txt" in names)
lines = []
f.retrlines("LIST", lines.append)
for n in names:
    if n == "plain.txt":
        continue
    assert re.fullmatch(r"(prob|myfi)~[0-9a-f]{3}\.txt", n), n
    data = []
    f.retrbinary("RETR " + n.upper(), data.append)
    out(b"".join(data).decode(), any(l.startswith(n + " ") for l in lines))
)PY");
  ASSERT_EQ(status, 0);
  std::string out = Output();
  EXPECT_EQ(out.substr(0, out.find('\n')), "3 True");
  // The aliased files may be listed in either order, so each result is searched for. The line feed
  // in front ties the match to the start of a line.
  EXPECT_NE(out.find("\nprobe True\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nblank name True\n"), std::string::npos) << out;
}

// The refusal also forgets the user name. The correct password sent next therefore gets 503, and
// PWD still gets 530, until a new USER starts the login over.
TEST_F(FtpdClientFindings, ARefusedPasswordEndsTheLoginAttempt) {
  int status = RunPython(R"PY(
r = Raw(); r.line()
out(r.cmd("USER anna"))
out(r.cmd("PASS wrong"))
out(r.cmd("PASS secret"))
out(r.cmd("PWD"))
out(r.cmd("USER anna"))
out(r.cmd("PASS secret"))
out(r.cmd("PWD"))
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "331 Password required for anna.\n"
            "530 Login incorrect.\n"
            "503 Login with USER first.\n"
            "530 Please login with USER and PASS.\n"
            "331 Password required for anna.\n"
            "230 User anna logged in.\n"
            "257 \"/\" is current directory.\n");
}

// STOR empties an existing file when it opens it, so the data connection has to exist first. Two
// cases are tried: no PORT at all, and a PORT whose listener is already closed. Each command gets
// two replies, 150 and then 425, which is why a second line is read after each one.
TEST_F(FtpdClientFindings, AnUploadWithoutAUsablePortLeavesTheFileAlone) {
  std::ofstream(Home("keep.txt")) << "keep";
  int status = RunPython(R"PY(
r = Raw(); r.line()
r.cmd("USER anna"); r.cmd("PASS secret")
for command in ("STOR keep.txt", "APPE keep.txt"):
    out(r.cmd(command)); out(r.line())
# A PORT whose address takes no connection.
l, port = r.listener(); l.close()
out(r.cmd(port))
out(r.cmd("STOR keep.txt")); out(r.line())
out(r.cmd("STOR new.txt")); out(r.line())
r.close()
)PY");
  ASSERT_EQ(status, 0);
  std::string out = Output();
  // The output is compared exactly up to the PORT reply; after it only the two pairs of replies
  // are searched for.
  EXPECT_EQ(out.substr(0, out.find("200 PORT")),
            "150 Opening data connection\n"
            "425 Can't open data connection due to no prior PORT command\n"
            "150 Opening data connection\n"
            "425 Can't open data connection due to no prior PORT command\n");
  EXPECT_NE(out.find("150 Opening data connection\n425 Can't open data connection.\n"
                     "150 Opening data connection\n425 Can't open data connection.\n"),
            std::string::npos)
      << out;
  std::ifstream in(Home("keep.txt"));
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep");
  // STOR also creates missing files, so a file opened too early would show up here.
  EXPECT_FALSE(std::filesystem::exists(Home("new.txt")));
}

// The option -P - makes curl use PORT, and -l makes it ask for names only, with NLST. Its exit
// code of 0 shows that it accepted the final reply.
TEST_F(FtpdClientFindings, CurlTakesTheNameListAsComplete) {
  std::ofstream(Home("one.txt")) << "1";
  std::ofstream(Home("two.txt")) << "2";
  std::string url = "ftp://127.0.0.1:" + std::to_string(port_) + "/";
  ASSERT_EQ(RunShell("curl -sS --max-time 60 -P - -l -u anna:secret " + url + " -o names.txt"), 0);
  EXPECT_EQ(Output("names.txt"), "one.txt\ntwo.txt\n");
  bool logged = false;
  for (auto& line : app_->all_log()) logged |= line == "226 NLST command okay.\r\n";
  EXPECT_TRUE(logged);
}

// Five commands must give exactly five replies. When CR and LF arrive in separate packets they
// still end one line; counted as two ends, they would add a 500 reply for an empty command before
// the next 200.
TEST_F(FtpdClientFindings, ABareLineFeedEndsACommandLine) {
  int status = RunPython(R"PY(
r = Raw(); r.line()
r.send("USER anna\nPASS secret\r\nNOOP\n")
out(r.line()); out(r.line()); out(r.line())
r.send("NOOP\r"); time.sleep(0.2); r.send("\n")
out(r.line())
r.send("NO"); time.sleep(0.2); r.send("OP\n")
out(r.line())
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "331 Password required for anna.\n"
            "230 User anna logged in.\n"
            "200 OK.\n"
            "200 OK.\n"
            "200 OK.\n");
}

// Each unprintable byte is answered as one blank: the blank after FOO and the four bytes behind it
// make five. In the USER line the backspace and the tab become blanks, while the NUL ends the
// name, so the d is missing. A CR without LF does not end a line, so FOO and BAR stay one command.
TEST_F(FtpdClientFindings, AClientsControlCharactersAreNotEchoed) {
  int status = RunPython(R"PY(
r = Raw(); r.line()
r.send("FOO \x01\x1b\x7f\xe9bar\r\n")
raw = r.f.readline()
out(repr(raw))
r.send("USER a\x08b\tc\x00d\r\n")
out(repr(r.f.readline()))
r.send("FOO\rBAR\r\n")
out(repr(r.f.readline()))
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "b\"500 'FOO     bar': command not understood.\\r\\n\"\n"
            "b'331 Password required for a b c.\\r\\n'\n"
            "b\"500 'FOO BAR': command not understood.\\r\\n\"\n");
}

TEST_F(FtpdClientFindings, ClientsConnectingTogetherAreAllQueuedAndGreeted) {
  app_->ReserveSlots(27);
  // The clients connect while the engine is not accepting: the host must
  // queue every one of them, whatever backlog the engine asked for.
  auto peer = StartPython(R"PY(
import select
socks = []
for i in range(27):
    s = socket.socket(); s.setblocking(False); s.connect_ex(("127.0.0.1", PORT)); socks.append(s)
pending = set(socks)
deadline = time.time() + 10
while pending and time.time() < deadline:
    _, w, _ = select.select([], list(pending), [], 0.2)
    for s in w:
        if s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0:
            pending.discard(s)
out("connected", len(socks) - len(pending))
step("connected")
greeted = 0
for s in socks:
    s.setblocking(True); s.settimeout(60)
    if s.makefile("rb").readline().startswith(b"220 "):
        greeted += 1
out("greeted", greeted)
)PY");
  std::string ready = Work("connected.ready");
  // Waits up to 30 seconds, 3000 rounds of 10 ms, and stops early if the script ends, so a failed
  // client does not hold up the test.
  for (int i = 0; i < 3000 && !std::filesystem::exists(ready) && peer.running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Release("connected");
  // Serving starts only now, after the connection attempts, so the greetings depend on connections
  // that were waiting in the queue.
  ASSERT_EQ(Serve(peer), 0);
  EXPECT_EQ(Output(), "connected 27\ngreeted 27\n");
}

}  // namespace
}  // namespace ftpdtest

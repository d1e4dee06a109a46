// The data side: PORT, data connections, transfers that fail or are cut
// short, the open-file table, listings.
#include "engine_fixture.h"

namespace ftpdtest {
namespace {

class FtpdDataSide : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(3);
  }
};

const char kLogin[] = R"PY(
def login():
    r = Raw(); r.line()
    assert r.cmd("USER anna").startswith("331")
    assert r.cmd("PASS secret").startswith("230")
    return r
)PY";

TEST_F(FtpdDataSide, PortIsTakenOnlyForTheClientAndAnUnprivilegedPort) {
  int status = RunPython(R"PY(
r = Raw(); r.line()
for port in ["RETR x", "PORT 10,0,0,5,4,1", "PORT 127,0,0,1,0,21", "PORT 127,0,0,1,300,1",
             "PORT 127,0,0,1,4,1000", "PORT 127,0,0,1,4", "PORT 1,2,3,4,5,6,7", "PORT",
             "PORT 127,0,0,1,4,1"]:
    out(r.cmd(port))
r.close()
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "530 Please login with USER and PASS.\n"
            "500 Illegal PORT command.\n"
            "500 Illegal PORT command.\n"
            "500 Illegal PORT command.\n"
            "500 Illegal PORT command.\n"
            "500 'PORT 127,0,0,1,4': command not understood.\n"
            "500 'PORT 1,2,3,4,5,6,7': command not understood.\n"
            "500 'PORT': command not understood.\n"
            "200 PORT command successful (Port 1025).\n");
}

TEST_F(FtpdDataSide, RetrBeforePort) {
  std::ofstream(Home("file.txt")) << "data";
  int status = RunPython(std::string(kLogin) + R"PY(
r = login()
out(r.cmd("RETR file.txt"))
out(r.line())
out(r.cmd("RETR file.txt"))  # the file left the open-file table
out(r.line())
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "150 Opening data connection\n"
            "425 Can't open data connection due to no prior PORT command\n"
            "150 Opening data connection\n"
            "425 Can't open data connection due to no prior PORT command\n");
}

TEST_F(FtpdDataSide, TheSameFileInTwoSessions) {
  win16test::WriteRandomFile(Home("big.bin"), 8 << 20, 3);
  int status = RunPython(std::string(kLogin) + R"PY(
a = login()
l, port = a.listener()
l.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
assert a.cmd(port).startswith("200")
assert a.cmd("RETR big.bin").startswith("150")
d, _ = l.accept()
time.sleep(0.3)  # the download stalls: nothing is read yet
b = login()
l2, port2 = b.listener()
for command in ["RETR big.bin", "RETR BIG.BIN", "STOR big.bin", "APPE Big.Bin"]:
    assert b.cmd(port2).startswith("200")
    out(b.cmd(command))
received = 0
h = hashlib.sha256()
while True:
    chunk = d.recv(65536)
    if not chunk:
        break
    received += len(chunk)
    h.update(chunk)
d.close()
out(a.line())
out(received, h.hexdigest())
assert b.cmd(port2).startswith("200")
out(b.cmd("RETR big.bin"))
d2, _ = l2.accept()
while d2.recv(65536):
    pass
out(b.line())
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "550 big.bin :open file failed. File being accessed.\n"
            "550 BIG.BIN :open file failed. File being accessed.\n"
            "550 big.bin :open file failed. File being accessed.\n"
            "550 Big.Bin :open file failed. File being accessed.\n"
            "226 Transfer completed.\n" +
                std::to_string(8 << 20) + " " + win16test::Sha256OfFile(Home("big.bin")) +
                "\n"
                "150 Opening data connection\n"
                "226 Transfer completed.\n");
}

TEST_F(FtpdDataSide, AClientClosingADownloadEarlyIsAnsweredAndCanFetchAgain) {
  win16test::WriteRandomFile(Home("big.bin"), 8 << 20, 4);
  int status = RunPython(std::string(kLogin) + R"PY(
r = login()
l, port = r.listener()
assert r.cmd(port).startswith("200")
assert r.cmd("RETR big.bin").startswith("150")
d, _ = l.accept()
d.recv(10000)
d.close()
out(r.line())
out(r.cmd("NOOP"))
f = connect("anna", "secret")
with open(os.path.join(WORK, "big.bin"), "wb") as fh:
    out(f.retrbinary("RETR big.bin", fh.write))
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "550 Socket error, can't complete data transfer.\n"
            "200 OK.\n"
            "226 Transfer completed.\n");
  EXPECT_EQ(win16test::Sha256OfFile(Work("big.bin")), win16test::Sha256OfFile(Home("big.bin")));
}

TEST_F(FtpdDataSide, AnUploadSentAllAtOnceAndClosedAtOnceKeepsEveryByte) {
  win16test::WriteRandomFile(Work("up.bin"), (6 << 20) + 99, 5);
  int status = RunPython(std::string(kLogin) + R"PY(
r = login()
l, port = r.listener()
for i in range(3):
    assert r.cmd(port).startswith("200")
    assert r.cmd("STOR up%d.bin" % i).startswith("150")
    d, _ = l.accept()
    with open(os.path.join(WORK, "up.bin"), "rb") as fh:
        d.sendall(fh.read())
    d.close()
    out(r.line())
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(), "226 Transfer complete.\n226 Transfer complete.\n226 Transfer complete.\n");
  for (const char* name : {"up0.bin", "up1.bin", "up2.bin"})
    EXPECT_EQ(win16test::Sha256OfFile(Home(name)), win16test::Sha256OfFile(Work("up.bin"))) << name;
}

TEST_F(FtpdDataSide, AnUploadResetHalfWayFailsWithoutSuccess) {
  int status = RunPython(std::string(kLogin) + R"PY(
r = login()
l, port = r.listener()
assert r.cmd(port).startswith("200")
assert r.cmd("STOR cut.bin").startswith("150")
d, _ = l.accept()
d.sendall(b"x" * 100000)
d.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
d.close()
out(r.line())
out(r.cmd("NOOP"))
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(), "550 Socket error, can't complete data transfer.\n200 OK.\n");
  bool logged = false;
  for (auto& line : app_->slots()[0].log) logged |= line.rfind("Error at: recv(),  Code: ", 0) == 0;
  EXPECT_TRUE(logged);  // in the session's log, not in a message box
}

TEST_F(FtpdDataSide, AppendCreatesAndStoreReplaces) {
  int status = RunPython(R"PY(
import io
f = connect("anna", "secret")
f.storbinary("APPE new.txt", io.BytesIO(b"one "))
f.storbinary("APPE new.txt", io.BytesIO(b"two"))
f.storbinary("STOR old.txt", io.BytesIO(b"a long first text"))
f.storbinary("STOR old.txt", io.BytesIO(b"short"))
)PY");
  ASSERT_EQ(status, 0);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read(Home("new.txt")), "one two");
  EXPECT_EQ(read(Home("old.txt")), "short");
}

TEST_F(FtpdDataSide, ListingsOfNamesAndOfMissingPaths) {
  std::ofstream(Home("UPPER.TXT")) << "12345";
  std::filesystem::create_directory(Home("Sub"));
  int status = RunPython(std::string(kLogin) + R"PY(
r = login()
l, port = r.listener()
def listing(command):
    assert r.cmd(port).startswith("200")
    first = r.cmd(command)
    d, _ = l.accept()
    data = b""
    while True:
        chunk = d.recv(65536)
        if not chunk:
            break
        data += chunk
    d.close()
    out(first, "|", repr(data), "|", r.line())
listing("NLST")
listing("LIST nosuch")
listing("NLST nosuch")
listing("LIST UPPER.TXT")
)PY");
  ASSERT_EQ(status, 0);
  std::string out = Output();
  EXPECT_NE(out.find("150 Opening data connection | b'sub\\r\\nupper.txt\\r\\n' | 226 NLST command okay.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("150 Opening data connection | b'File not found\\r\\n' | 226 LIST command okay.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("150 Opening data connection | b'File not found\\r\\n' | 226 NLST command okay.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("b'upper.txt                    5  "), std::string::npos) << out;
}

TEST_F(FtpdDataSide, AListingWhoseSendingFailsIsNotReportedAsDone) {
  for (int i = 0; i < 30000; ++i) std::ofstream(Home("F" + std::to_string(i) + ".TXT")).close();
  int status = RunPython(std::string(kLogin) + R"PY(
r = login()
l, port = r.listener()
l.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
assert r.cmd(port).startswith("200")
assert r.cmd("LIST").startswith("150")
d, _ = l.accept()
# The listing has begun; far more of it is left than the sockets can hold.
assert d.recv(1)
d.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
d.close()
out(r.line())
out(r.cmd("NOOP"))
)PY");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Output(),
            "550 Socket error, can't complete data transfer.\n"
            "200 OK.\n");
}

}  // namespace
}  // namespace ftpdtest

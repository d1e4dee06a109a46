// An upload whose writes fail (the disk is full) ends with its 550 and no
// 226, and the data connection and the file are closed. A limit on the file
// size of the test process makes the disk "full" after a given size.
#include <signal.h>
#include <sys/resource.h>

#include "engine_fixture.h"

namespace ftpdtest {
namespace {

class FtpdWriteError : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    app_->AddAccount({"anna", "secret"});
    app_->ReserveSlots(1);
  }
};

constexpr rlim_t kRoom = (1 << 20) + 100;

TEST_F(FtpdWriteError, AFullDiskEndsTheUploadWithItsFailure) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit limited = before;
  limited.rlim_cur = kRoom;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  int status = RunPython(R"PY(
r = Raw(); r.line()
assert r.cmd("USER anna").startswith("331")
assert r.cmd("PASS secret").startswith("230")
l, port = r.listener()
l.settimeout(20)
assert r.cmd(port).startswith("200")
out(r.cmd("STOR big.bin"))
d, _ = l.accept()
try:
    d.sendall(b"x" * (2 << 20))
    while d.recv(65536):
        pass
except (ConnectionResetError, BrokenPipeError):
    pass
out("data connection closed")
out(r.line())
out(r.cmd("NOOP"))
assert r.cmd(port).startswith("200")
out(r.cmd("STOR big.bin"))  # the file left the open-file table
)PY");
  setrlimit(RLIMIT_FSIZE, &before);
  ASSERT_EQ(status, 0) << Output();
  // The failure is the upload's one reply: a failed write ("errno: " and the
  // run time's text) or a short one ("write errno: run out of disk space.").
  std::string out = Output();
  size_t at = out.find("\n550 ");
  ASSERT_NE(at, std::string::npos) << out;
  std::string reply = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  EXPECT_TRUE(reply.rfind("550 errno: ", 0) == 0 || reply == "550 write errno: run out of disk space.") << reply;
  EXPECT_EQ(out.substr(0, at + 1), "150 Opening data connection\ndata connection closed\n");
  EXPECT_EQ(out.substr(out.find('\n', at + 1) + 1), "200 OK.\n150 Opening data connection\n");
  EXPECT_EQ(out.find("226"), std::string::npos) << out;
}

}  // namespace
}  // namespace ftpdtest
